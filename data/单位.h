// Everything that fights: the player's cultivator, a monster on a card, a map lord. The rules
// that turn attributes into power, qi and fortune belong to the unit's operations; the record
// here holds the fields in the order the save file stores them.
#pragma once

#include <utility>

#include "data/修为.h"
#include "data/记录类型.h"

class 怪物;

class 单位 {
 public:
  // No attributes yet, the ten attribute names, a portrait of four zeros; everything else zero.
  单位();
  explicit 单位(base::Uninitialized) {}

  int64_t 当前战斗力() const;  // clamped to the cap; with the unit rules
  void 当前战斗力(int64_t value) { _当前战斗力 = value; }
  int64_t 天地灵气() const { return _天地灵气; }
  void 天地灵气(int64_t value);  // raises "判断灵气升级"
  int64_t 鸿运进度() const;  // clamped to the cap; with the unit rules
  void 鸿运进度(int64_t value);  // raises "判断灵气升级"

  // ---- The unit rules (rules/单位*.cpp) ----

  // Equipment power (the player's unit only) plus the constitution's share of the base power.
  // An equipped index that is not in the current player's backpack throws base::DataError.
  int64_t 满状态战斗力() const;
  // Qi needed to leave the current realm: the realm's qi scaled by talent (talent 0 saturates).
  int64_t 升级所需灵气() const;
  // The fortune bar's length, set by luck (luck 0 saturates).
  int64_t 鸿运上限() const;

  // The player's cultivator: starting kit into the current player's backpack, realm 0, the
  // chosen attributes and portrait (the array itself is kept).
  void 初始化玩家单位(int32_t 性别, base::Array<int32_t> 头像, const base::Array<base::NullableString>& 基本属性名称,
                      const base::Dictionary<std::string, int32_t>& 基本属性数值);
  void 初始化怪物单位(const 怪物& gw, int64_t 战斗力);
  // 领主: the lord's index in its map and its row.
  void 初始化领主单位(const std::pair<int32_t, 领主信息>& 领主);

  // Advances while enough qi is gathered; the home board binds it to "判断灵气升级".
  void 判断是否可升级();
  // One realm up (never past 90): power, lifespan, qi, four redraw events, a save.
  void 升级();
  // v months older, one step of fortune.
  void 寿命增加(int32_t v);
  void 全属性增加();  // +10 to each of the ten base attributes
  void 更新战力();    // current power back to full

  base::NullableString 名称;
  int32_t a = 0;  // 0 for the player's unit, 1 for monsters and lords
  std::shared_ptr<::修为> 修为;
  std::shared_ptr<base::Dictionary<std::string, int32_t>> 属性;

 private:
  base::Array<base::NullableString> 基本属性名称;

 public:
  base::Array<int32_t> 头像;

 private:
  int64_t _当前战斗力 = 0;

 public:
  int64_t 基础战斗力 = 0;
  int64_t 当前寿命 = 0;  // months
  int64_t 寿命上限 = 0;  // months

 private:
  int64_t _天地灵气 = 0;
  int64_t _鸿运进度 = 0;

 public:
  int32_t 武器 = 0;  // item index of the equipped weapon, -1 for none
  int32_t 功法 = 0;  // item index of the equipped technique, -1 for none

 private:
  bool 玩家 = false;

 public:
  领主信息 领主属性;

  static constexpr auto members() {
    using base::Access;
    return std::tuple{
        base::member("名称", &单位::名称),
        base::member("a", &单位::a),
        base::member("修为", &单位::修为),
        base::member("属性", &单位::属性),
        base::member("基本属性名称", &单位::基本属性名称, Access::Private),
        base::member("头像", &单位::头像),
        base::member("_当前战斗力", &单位::_当前战斗力, Access::Private),
        base::member("基础战斗力", &单位::基础战斗力),
        base::member("当前寿命", &单位::当前寿命),
        base::member("寿命上限", &单位::寿命上限),
        base::member("_天地灵气", &单位::_天地灵气, Access::Private),
        base::member("_鸿运进度", &单位::_鸿运进度, Access::Private),
        base::member("武器", &单位::武器),
        base::member("功法", &单位::功法),
        base::member("玩家", &单位::玩家, Access::Private),
        base::member("领主属性", &单位::领主属性),
    };
  }
};
