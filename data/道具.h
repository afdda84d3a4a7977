// An item: a row of the item table, and every copy of it held in a backpack, a merchant's stock
// or a secret realm (deep copies that the rules then change). `丹药` and `武器` refer to table
// rows and are not owned.
#pragma once

#include <string>

#include "data/记录类型.h"

class 道具 {
 public:
  // Count 1, stars 1, experience 0 of 5.
  道具() = default;
  explicit 道具(base::Uninitialized) {}

  // The unit value; techniques and weapons are worth it once per layer or piece. An overflowed
  // value reads as the largest one.
  int64_t 价值() const {
    const int64_t value = 种类 <= 1 ? base::wrap_mul(_价值, 数量) : _价值;
    return base::read_saturated(value);
  }
  void 价值(int64_t value) { _价值 = value; }
  int64_t 经验() const { return _经验; }
  // Stores the experience, then runs the upgrade check, so that a full bar upgrades at once.
  // (记录操作_道具.cpp)
  void 经验(int64_t value);
  // The stones that fill the experience bar: 价值 × (经验上限 − 经验), wrapping, read as the
  // largest amount when it overflows.
  int64_t 升级所需灵石() const;
  // Upgrades a technique or weapon whose experience has reached its cap. (rules/道具升级.cpp)
  void 判断功法升级();

  // ---- The item rules (rules/道具*.cpp) ----

  // One more layer of a technique. v = 0 pays with experience (the automatic path); any other
  // v is the paid upgrade, which leaves the experience alone.
  void 功法升级(int32_t v);
  // One more star of a weapon, paid with experience.
  void 武器升级();
 private:
  // The upgrades by experience, from the check on: `待成长` upgrades have spent their bar and
  // wait for their growth step. A loop of the same steps as one nested call per bar.
  void 逐级升级(uint64_t 待成长);

 public:
  // The inventory's and the merchant's text for this item, by kind and subtype.
  std::string 道具介绍() const;
  // Refining a herb into a pill or an ore into a weapon of a level the current player's 炼丹 or
  // 炼器 makes likelier to rise; the product (a table row) is left in 丹药 or 武器.
  void 炼丹();
  void 炼器();

  int32_t 种类 = 0;  // 0 technique, 1 weapon, 2 material, 3 pill
  base::NullableString 种类名称;
  int32_t 索引 = 0;
  base::NullableString 名称;
  int64_t 等级 = 0;
  int64_t 战斗力 = 0;
  int64_t 基础价值 = 0;

 private:
  int64_t _价值 = 0;

 public:
  base::NullableString 功法品质;
  base::NullableString 道具品质;
  int32_t 类型 = 0;  // materials: 0 herb, 1 ore; pills: 2 power, 3 qi, 4 lifespan
  int64_t 天地灵气 = 0;
  int64_t 寿命年 = 0;
  int64_t 寿命月 = 0;

 private:
  int64_t _经验 = 0;

 public:
  int64_t 经验上限 = 5;
  int64_t 数量 = 1;
  int64_t 武器星级 = 1;

 private:
  base::NullableString 炼丹操作名称;
  int64_t 丹药等级 = 0;

 public:
  std::shared_ptr<道具> 丹药;

 private:
  base::NullableString 炼器操作名称;
  int64_t 武器等级 = 0;

 public:
  std::shared_ptr<道具> 武器;

  static constexpr auto members() {
    using base::Access;
    return std::tuple{
        base::member("种类", &道具::种类),
        base::member("种类名称", &道具::种类名称),
        base::member("索引", &道具::索引),
        base::member("名称", &道具::名称),
        base::member("等级", &道具::等级),
        base::member("战斗力", &道具::战斗力),
        base::member("基础价值", &道具::基础价值),
        base::member("_价值", &道具::_价值, Access::Private),
        base::member("功法品质", &道具::功法品质),
        base::member("道具品质", &道具::道具品质),
        base::member("类型", &道具::类型),
        base::member("天地灵气", &道具::天地灵气),
        base::member("寿命年", &道具::寿命年),
        base::member("寿命月", &道具::寿命月),
        base::member("_经验", &道具::_经验, Access::Private),
        base::member("经验上限", &道具::经验上限),
        base::member("数量", &道具::数量),
        base::member("武器星级", &道具::武器星级),
        base::member("炼丹操作名称", &道具::炼丹操作名称, Access::Private),
        base::member("丹药等级", &道具::丹药等级, Access::Private),
        base::member("丹药", &道具::丹药),
        base::member("炼器操作名称", &道具::炼器操作名称, Access::Private),
        base::member("武器等级", &道具::武器等级, Access::Private),
        base::member("武器", &道具::武器),
    };
  }
};
