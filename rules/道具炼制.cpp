// Alchemy turns a herb into a pill and forging turns an ore into a weapon. One draw on the
// outcome ladder, scaled by the current player's 炼丹 or 炼器, sets the product's level around
// the material's (clamped to 1 … 10); the product is a random table row of that level, kept by
// reference for the caller to put into the backpack.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Numeric.h"
#include "data/道具.h"
#include "data/资源.h"
#include "framework/方法.h"
#include "rules/当前玩家.h"
#include "rules/概率阶梯.h"
#include "rules/必有.h"

namespace {

constexpr std::array<std::string_view, 6> 炼丹名称 = {"药神转世", "药仙转世", "药王转世", "聚精会神", "", "操作失误"};
constexpr std::array<std::string_view, 6> 炼器名称 = {"器神转世", "器仙转世", "器王转世", "聚精会神", "", "操作失误"};

struct 炼制结果 {
  std::string_view 名称;
  int64_t 等级;
};

炼制结果 炼制(std::string_view 技能, const std::array<std::string_view, 6>& 名称表, int64_t 材料等级) {
  const float x = 方法::单例().随机数(0.0f, 1.0f);
  const float s = base::f32(当前玩家属性(技能)) / 100.0f;
  const int32_t 档 = 炼制档位(x, s, 材料等级);
  const int64_t 等级 = std::clamp<int64_t>(base::wrap_add(材料等级, 炼制等级变化(档)), 1, 10);
  return {名称表[static_cast<size_t>(档)], 等级};
}

std::shared_ptr<道具> 随机成品(int32_t 种类, int64_t 等级, std::string_view 成品) {
  std::vector<std::shared_ptr<道具>> 候选;
  for (auto [索引, 记录] : 资源::单例().道具字典.at(种类))
    if (必有(记录, "道具字典").等级 == 等级) 候选.push_back(记录);
  if (候选.empty()) throw base::DataError(base::format("the item table has no {0} of level {1}", 成品, 等级));
  return 候选[static_cast<size_t>(方法::单例().随机数(0, static_cast<int32_t>(候选.size()) - 1))];
}

}  // namespace

void 道具::炼丹() {
  const 炼制结果 结果 = 炼制("炼丹", 炼丹名称, 等级);
  炼丹操作名称 = 结果.名称;
  丹药等级 = 结果.等级;
  丹药 = 随机成品(3, 丹药等级, "pill");
}

void 道具::炼器() {
  const 炼制结果 结果 = 炼制("炼器", 炼器名称, 等级);
  炼器操作名称 = 结果.名称;
  武器等级 = 结果.等级;
  武器 = 随机成品(1, 武器等级, "weapon");
}
