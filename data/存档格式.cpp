#include "data/存档格式.h"

void 注册存档类(base::nrbf::ClassRegistry& registry) {
  registry.add_class<存档数据>("存档数据");
  registry.add_class<玩家>("玩家");
  registry.add_class<单位>("单位");
  registry.add_class<修为>("修为");
  registry.add_class<地图>("地图");
  registry.add_class<场景交互单位>("场景交互单位");
  registry.add_class<怪物>("怪物");
  registry.add_class<道具>("道具");
}

const base::nrbf::ClassRegistry& 存档格式() {
  static const base::nrbf::ClassRegistry& registry = [] () -> const base::nrbf::ClassRegistry& {
    static base::nrbf::ClassRegistry built(存档类库名);
    注册存档类(built);
    built.seal();
    return built;
  }();
  return registry;
}

std::vector<uint8_t> 编码存档(const 存档数据& save) { return base::nrbf::encode(存档格式(), save); }

base::Result<std::shared_ptr<存档数据>> 解码存档(std::span<const uint8_t> bytes, base::nrbf::DecodeError* error) {
  return base::nrbf::decode<存档数据>(存档格式(), bytes, error);
}

base::Result<std::string> 存档转JSON(const 存档数据& save, const base::nrbf::DumpLimits& limits) {
  return base::nrbf::dump_json(存档格式(), save, limits);
}

void 释放存档(std::shared_ptr<存档数据>& save) { base::nrbf::release_graph(存档格式(), save); }
