// What a dealt card holds. Herbs and ore hold the first row of their level (or nothing, which
// fails only when flipped); a technique holds a random row of its level; a merchant stocks
// copies of up to five different items of its level or lower; a secret realm seals the current
// player's realm. The rows held by herb, ore and technique cards are the table's own.
#include <vector>

#include "base/Error.h"
#include "base/Format.h"
#include "data/场景交互单位.h"
#include "data/资源.h"
#include "framework/方法.h"
#include "framework/方法_序列化.h"
#include "rules/当前玩家.h"
#include "rules/必有.h"

namespace {

constexpr int32_t 功法种类 = 0;
constexpr int32_t 材料种类 = 2;

std::shared_ptr<道具> 首个材料(int32_t 等级, int32_t 材料类型) {
  for (auto [索引, 记录] : 资源::单例().道具字典.at(材料种类)) {
    const 道具& 行 = 必有(记录, "道具字典");
    if (行.等级 == 等级 && 行.类型 == 材料类型) return 记录;
  }
  return nullptr;
}

std::shared_ptr<道具> 随机功法(int32_t 等级) {
  std::vector<std::shared_ptr<道具>> 候选;
  for (auto [索引, 记录] : 资源::单例().道具字典.at(功法种类))
    if (必有(记录, "道具字典").等级 == 等级) 候选.push_back(记录);
  if (候选.empty()) throw base::DataError(base::format("the item table has no technique of level {0}", 等级));
  return 候选[static_cast<size_t>(方法::单例().随机数(0, static_cast<int32_t>(候选.size()) - 1))];
}

}  // namespace

void 场景交互单位::确定道具() {
  switch (类型) {
    case 牌类::药草:
      道具 = 首个材料(等级, 0);
      break;
    case 牌类::矿石:
      道具 = 首个材料(等级, 1);
      break;
    case 牌类::功法:
      道具 = 随机功法(等级);
      break;
    case 牌类::秘境:
      当前玩家().初始化秘境副本(等级);
      break;
    case 牌类::商人: {
      商人背包 = std::make_shared<base::List<std::shared_ptr<::道具>>>();
      std::vector<std::shared_ptr<::道具>> 候选;
      for (auto [索引, 记录] : 资源::单例().道具索引字典)
        if (必有(记录, "道具索引字典").等级 <= 等级) 候选.push_back(记录);
      // Five picks without putting back, so the stock never holds one item twice.
      for (int 次 = 0; 次 < 5 && !候选.empty(); ++次) {
        const auto k = static_cast<size_t>(方法::单例().随机数(0, static_cast<int32_t>(候选.size()) - 1));
        商人背包->add(方法::深拷贝(候选[k]));
        候选.erase(候选.begin() + static_cast<std::ptrdiff_t>(k));
      }
      break;
    }
    default:
      break;
  }
}
