/*
 * Ties the save classes to the codec: encoding, decoding, dumping and freeing all go through the
 * one registry that 存档格式 builds, fills and seals on its first call.
 */
#include "data/存档格式.h"

#include "data/存档格式_注册.h"

void 注册存档类(base::nrbf::ClassRegistry& registry) {
  注册存档数据类(registry);
  注册玩家类(registry);
  注册单位类(registry);
  注册修为类(registry);
  注册地图类(registry);
  注册场景交互单位类(registry);
  注册怪物类(registry);
  注册道具类(registry);
}

const base::nrbf::ClassRegistry& 存档格式() {
  // The lambda runs once, even when threads race to the first call, and seals before returning, so
  // no caller gets a half-filled registry.
  static const base::nrbf::ClassRegistry& registry = [] () -> const base::nrbf::ClassRegistry& {
    static base::nrbf::ClassRegistry built(存档类库名);
    注册存档类(built);
    built.seal();
    return built;
  }();
  return registry;
}

std::vector<uint8_t> 编码存档(const 存档数据& save) { return base::nrbf::encode(存档格式(), save); }

std::span<const uint8_t> 编码存档(const 存档数据& save, base::nrbf::EncodeScratch& 缓存) {
  return base::nrbf::encode(存档格式(), 存档格式().record<存档数据>(), &save, 缓存);
}

base::Result<std::shared_ptr<存档数据>> 解码存档(std::span<const uint8_t> bytes, base::nrbf::DecodeError* error) {
  return base::nrbf::decode<存档数据>(存档格式(), bytes, error);
}

base::Result<std::string> 存档转JSON(const 存档数据& save, const base::nrbf::DumpLimits& limits) {
  return base::nrbf::dump_json(存档格式(), save, limits);
}

void 释放存档(std::shared_ptr<存档数据>& save) { base::nrbf::release_graph(存档格式(), save); }
