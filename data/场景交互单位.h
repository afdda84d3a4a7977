// An encounter card: its kind, level and what it holds (an item, a monster with its unit, a
// merchant's stock, an amount of qi), and the tables of chances and multipliers the card rolls
// on. Every card has its own copies of the tables, and the save file stores them with it.
#pragma once

#include <cstdint>
#include <string>

#include "data/单位.h"
#include "data/怪物.h"
#include "data/记录类型.h"
#include "data/道具.h"

// The kinds of card, the values 场景交互单位::类型 holds and the save stores.
namespace 牌类 {
inline constexpr int32_t 药草 = 0;
inline constexpr int32_t 矿石 = 1;
inline constexpr int32_t 灵气 = 2;
inline constexpr int32_t 功法 = 3;
inline constexpr int32_t 秘境 = 4;
inline constexpr int32_t 商人 = 5;
inline constexpr int32_t 中立单位 = 6;
inline constexpr int32_t 敌对单位 = 7;
inline constexpr int32_t 领主 = 8;  // placed by the player's board, never drawn by a map

// Whether a card of this kind is given what it holds by 确定道具 when it is dealt: an item
// (herb, ore, technique), a sealed secret realm, or a merchant's stock.
constexpr bool 持有道具(int32_t 类型) {
  return 类型 == 药草 || 类型 == 矿石 || 类型 == 功法 || 类型 == 秘境 || 类型 == 商人;
}
// Whether a card of this kind holds a unit to fight: a neutral or hostile monster, or a lord
// (the kinds from 中立单位 on; such a card is drawn as an enemy).
constexpr bool 持有单位(int32_t 类型) { return 类型 >= 中立单位; }
}  // namespace 牌类

class 场景交互单位 {
 public:
  // Kind and level as given, the tables filled, amount 1, crit multiple 1, interactable.
  场景交互单位(int32_t 交互单位, int32_t 参考等级);
  explicit 场景交互单位(base::Uninitialized) {}

  // ---- The card rules (rules/场景交互单位*.cpp) ----

  // A monster whose power range covers a draw of the current player's map power (monster 0
  // when none does), then its level.
  void 选择怪物();
  // Level and multipliers from the level table; a draw above the table's sum changes nothing.
  void 更新怪物等级();
  // What a dealt card holds, by kind: a herb, ore or technique row, a sealed secret realm (the
  // current player's), a merchant's stock of copies.
  void 确定道具();
  // The yields of a flip, with crits by the current player's 种植, 采矿 or 智慧.
  void 计算药草产量();
  void 计算矿石产量();
  void 计算功法数量();
  void 计算灵气数量();
  // Whether the formation gives way, by the current player's 阵法.
  void 计算破解几率();

  // The card face (rich text), and the label that flies after a flip.
  std::string 名称() const;
  std::string 飞行道具名称() const;
  std::string 交互结果名称() const;
  // What a defeated monster or lord gives.
  int64_t 灵石奖励() const;
  int64_t 灵气奖励() const;

  base::Array<base::NullableString> 单位名称;

 private:
  base::Array<base::NullableString> 药草和矿石颜色;
  base::Array<base::NullableString> 怪物颜色;

 public:
  int32_t 类型 = 0;
  int32_t 等级 = 0;
  std::shared_ptr<::怪物> 怪物;
  std::shared_ptr<::单位> 单位;
  std::shared_ptr<::道具> 道具;
  bool 阵法破解 = false;
  int32_t 领主索引 = 0;
  float 战斗力倍率 = 0;
  int32_t 奖励倍率 = 0;
  bool 可交互 = false;
  bool 已交互 = false;
  int32_t 数量 = 0;
  bool 暴击 = false;
  int32_t 暴击倍数 = 0;
  std::shared_ptr<base::List<std::shared_ptr<::道具>>> 商人背包;

 private:
  base::Array<float> 怪物等级概率;
  base::Array<int32_t> 怪物等级;
  base::Array<float> 怪物战斗力倍率;
  base::Array<int32_t> 怪物奖励倍率;
  base::Array<float> 药草暴击概率;
  base::Array<int32_t> 药草数量;
  base::Array<float> 矿石暴击概率;
  base::Array<int32_t> 矿石数量;
  base::Array<int32_t> 灵气数量数组;
  base::Array<float> 功法暴击概率;
  base::Array<int32_t> 功法数量;
  base::Array<float> 秘境等级破解几率;

 public:
  float 破解概率 = 0;

  static constexpr auto members() {
    using base::Access;
    using C = 场景交互单位;
    return std::tuple{
        base::member("单位名称", &C::单位名称),
        base::member("药草和矿石颜色", &C::药草和矿石颜色, Access::Private),
        base::member("怪物颜色", &C::怪物颜色, Access::Private),
        base::member("类型", &C::类型),
        base::member("等级", &C::等级),
        base::member("怪物", &C::怪物),
        base::member("单位", &C::单位),
        base::member("道具", &C::道具),
        base::member("阵法破解", &C::阵法破解),
        base::member("领主索引", &C::领主索引),
        base::member("战斗力倍率", &C::战斗力倍率),
        base::member("奖励倍率", &C::奖励倍率),
        base::member("可交互", &C::可交互),
        base::member("已交互", &C::已交互),
        base::member("数量", &C::数量),
        base::member("暴击", &C::暴击),
        base::member("暴击倍数", &C::暴击倍数),
        base::member("商人背包", &C::商人背包),
        base::member("怪物等级概率", &C::怪物等级概率, Access::Private),
        base::member("怪物等级", &C::怪物等级, Access::Private),
        base::member("怪物战斗力倍率", &C::怪物战斗力倍率, Access::Private),
        base::member("怪物奖励倍率", &C::怪物奖励倍率, Access::Private),
        base::member("药草暴击概率", &C::药草暴击概率, Access::Private),
        base::member("药草数量", &C::药草数量, Access::Private),
        base::member("矿石暴击概率", &C::矿石暴击概率, Access::Private),
        base::member("矿石数量", &C::矿石数量, Access::Private),
        base::member("灵气数量数组", &C::灵气数量数组, Access::Private),
        base::member("功法暴击概率", &C::功法暴击概率, Access::Private),
        base::member("功法数量", &C::功法数量, Access::Private),
        base::member("秘境等级破解几率", &C::秘境等级破解几率, Access::Private),
        base::member("破解概率", &C::破解概率),
    };
  }
};
