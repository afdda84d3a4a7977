// The unit's formulas and its realm advance. Most cases build a bare unit (not the player's, so
// no equipment counts) over a small realm table; the player's own unit comes from a new life on
// the real tables.
#include <gtest/gtest.h>

#include "base/Error.h"
#include "data/单位.h"
#include "data/怪物.h"
#include "data/修为.h"
#include "tests/rules/RulesFixture.h"

namespace {

std::shared_ptr<修为> 境界(int32_t 索引, int64_t 灵气, int64_t 战斗力, int64_t 年龄) {
  auto r = std::make_shared<修为>();
  r->索引 = 索引;
  r->名称 = "境界" + std::to_string(索引);
  r->天地灵气 = 灵气;
  r->战斗力 = 战斗力;
  r->年龄 = 年龄;
  return r;
}

class UnitRules : public RulesFixture {
 protected:
  // Realms 0 … 90: realm i needs 100 × (i + 1) qi and grants 40 power and 5 years.
  void 小境界表() {
    库().修为字典.clear();
    for (int32_t i = 0; i <= 90; ++i) 库().修为字典.add(i, 境界(i, 100 * (i + 1), 40, 5));
  }
  std::shared_ptr<单位> 修士(int32_t 体质 = 100, int32_t 天赋 = 100, int32_t 运气 = 100) {
    auto u = std::make_shared<单位>();
    u->属性->set("体质", 体质);
    u->属性->set("天赋", 天赋);
    u->属性->set("运气", 运气);
    u->修为 = 库().修为字典.at(0);
    return u;
  }
  void 绑定升级(const std::shared_ptr<单位>& u) {
    事件::单例().添加监听事件(事件目录::判断灵气升级, 监听器(u, &单位::判断是否可升级));
  }
};

TEST_F(UnitRules, FullPowerCountsConstitutionPercentOfBasePowerInSinglePrecision) {
  struct Case {
    int32_t 体质;
    int64_t 基础;
    int64_t 满;
  };
  const Case cases[] = {
      {100, 250, 250},
      {33, 10, 4},                   // ceil(3.3)
      {50, 3, 2},                    // ceil(1.5)
      {0, 500, 0},
      {100, 16777217, 16777218},     // the product and the quotient are float32: double gives 16777217
      {100, 1000000000000, 2147483647},  // the ceiling saturates at int32
      {-100, 1000000000000, -2147483648},
  };
  for (const Case& c : cases) {
    单位 u;
    u.属性->set("体质", c.体质);
    u.基础战斗力 = c.基础;
    EXPECT_EQ(u.满状态战斗力(), c.满) << c.体质 << " × " << c.基础;
  }
  单位 无体质;
  无体质.基础战斗力 = 500;
  EXPECT_EQ(无体质.满状态战斗力(), 0);
}

TEST_F(UnitRules, CurrentPowerReadsClampedToItsCapWhileTheStoredValueStays) {
  小境界表();
  auto u = 修士();
  u->基础战斗力 = 100;
  u->当前战斗力(-5);
  EXPECT_EQ(u->当前战斗力(), 0);
  u->当前战斗力(150);
  EXPECT_EQ(u->当前战斗力(), 100);
  EXPECT_EQ(字段<int64_t>(*u, "_当前战斗力"), 150);
  u->当前战斗力(60);
  EXPECT_EQ(u->当前战斗力(), 60);
  // The read goes through float32: above 2^24 it comes back rounded.
  u->基础战斗力 = 100000000;
  u->当前战斗力(16777217);
  EXPECT_EQ(u->当前战斗力(), 16777216);

  // A monster is capped by its base power, not by its full power (0 without attributes).
  单位 怪;
  怪物 种;
  种.名称 = "山狼";
  怪.初始化怪物单位(种, 80);
  EXPECT_EQ(怪.满状态战斗力(), 0);
  EXPECT_EQ(怪.当前战斗力(), 80);
  怪.当前战斗力(100);
  EXPECT_EQ(怪.当前战斗力(), 80);
}

TEST_F(UnitRules, QiNeedAndFortuneCapDivideByTalentAndLuck) {
  struct Case {
    int64_t 境界灵气;
    int32_t 属性;
    int64_t 所需灵气;
    int64_t 鸿运上限;
  };
  const Case cases[] = {
      {1000, 100, 1000, 100},
      {1000, 200, 500, 50},
      {1000, 50, 2000, 200},
      {1000, 3, 33333, 3333},
      {1000, 7, 14285, 1428},
      {16777217, 100, 16777216, 100},     // float32 qi: double would give 16777217
      {1000000000, 10, 2147483647, 1000}, // the floor saturates at int32
      // An attribute of 0 saturates like every other read (the plain quotient is infinite).
      {1000, 0, 2147483647, 2147483647},
      {0, 0, 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    单位 u;
    u.修为 = 境界(0, c.境界灵气, 0, 0);
    u.属性->set("天赋", c.属性);
    u.属性->set("运气", c.属性);
    EXPECT_EQ(u.升级所需灵气(), c.所需灵气) << c.境界灵气 << " / " << c.属性;
    EXPECT_EQ(u.鸿运上限(), c.鸿运上限) << c.属性;
  }
}

TEST_F(UnitRules, AgeingAddsAMonthAndOneStepOfFortuneThatStopsAtTheCap) {
  小境界表();
  auto u = 修士(100, 100, 100);  // fortune cap 100
  u->当前寿命 = 30;
  记录事件({事件目录::更新寿命, 事件目录::判断灵气升级, 事件目录::更新鸿运});
  u->寿命增加(1);
  EXPECT_EQ(u->当前寿命, 31);
  EXPECT_EQ(u->鸿运进度(), 1);
  EXPECT_EQ(*日志, (std::vector<std::string>{"更新寿命", "判断灵气升级", "更新鸿运"}));

  u->鸿运进度(100);
  u->寿命增加(1);
  EXPECT_EQ(u->鸿运进度(), 100);
  EXPECT_EQ(字段<int64_t>(*u, "_鸿运进度"), 101);
  u->寿命增加(1);
  EXPECT_EQ(字段<int64_t>(*u, "_鸿运进度"), 101);  // from the clamped read, not from 101

  u->鸿运进度(-7);
  EXPECT_EQ(u->鸿运进度(), 0);
  u->寿命增加(2);
  EXPECT_EQ(u->鸿运进度(), 1);
  EXPECT_EQ(u->当前寿命, 35);
}

TEST_F(UnitRules, AnAdvanceKeepsTheDamageTakenAndSpendsTheOldRealmsNeed) {
  小境界表();
  auto u = 修士();
  u->基础战斗力 = 100;
  u->当前战斗力(60);
  u->寿命上限 = 120;
  记录事件({事件目录::判断灵气升级, 事件目录::更新灵气, 事件目录::更新战力, 事件目录::更新寿命, 事件目录::更新修为});
  u->天地灵气(99);  // one short: nothing listens yet and nothing would advance anyway
  u->判断是否可升级();
  EXPECT_EQ(u->修为->索引, 0);
  日志->clear();

  u->天地灵气(100);  // exactly the need of realm 0
  日志->clear();
  u->判断是否可升级();
  ASSERT_EQ(u->修为->索引, 1);
  EXPECT_EQ(u->修为, 库().修为字典.at(1));  // the table's own row
  // 60 of 100 entering a realm worth 40: 100 of 140.
  EXPECT_EQ(u->当前战斗力(), 100);
  EXPECT_EQ(字段<int64_t>(*u, "_当前战斗力"), 100);
  EXPECT_EQ(u->满状态战斗力(), 140);
  EXPECT_EQ(u->基础战斗力, 140);
  EXPECT_EQ(u->寿命上限, 120 + 5 * 12);
  EXPECT_EQ(u->天地灵气(), 0);
  EXPECT_EQ(*日志, (std::vector<std::string>{"判断灵气升级", "更新灵气", "更新战力", "更新寿命", "更新修为", "存档"}));
}

TEST_F(UnitRules, OneLargeGainClimbsSeveralRealmsEachWithItsEventsAndSave) {
  小境界表();
  auto u = 修士(100, 50);  // talent 50: every realm needs twice its qi
  绑定升级(u);
  记录事件({事件目录::更新灵气, 事件目录::更新战力, 事件目录::更新寿命, 事件目录::更新修为});
  u->天地灵气(200 + 400 + 600 + 50);
  EXPECT_EQ(u->修为->索引, 3);
  EXPECT_EQ(u->天地灵气(), 50);
  EXPECT_EQ(u->基础战斗力, 3 * 40);
  const std::vector<std::string> 一次 = {"更新灵气", "更新战力", "更新寿命", "更新修为", "存档"};
  std::vector<std::string> 三次;
  for (int i = 0; i < 3; ++i) 三次.insert(三次.end(), 一次.begin(), 一次.end());
  EXPECT_EQ(*日志, 三次);
  EXPECT_TRUE(std::filesystem::exists(存档::单例().文件路径()));
}

TEST_F(UnitRules, Realm90IsTheEnd) {
  小境界表();
  auto u = 修士();
  u->修为 = 库().修为字典.at(89);
  绑定升级(u);
  u->天地灵气(1000000000);
  EXPECT_EQ(u->修为->索引, 90);
  EXPECT_EQ(u->天地灵气(), 1000000000 - 9000);
  EXPECT_EQ(文件操作.写入次数, 1);

  记录事件({事件目录::更新灵气, 事件目录::更新战力, 事件目录::更新寿命, 事件目录::更新修为});
  日志->clear();
  const int64_t 战力 = u->基础战斗力;
  u->升级();
  u->判断是否可升级();
  EXPECT_EQ(u->修为->索引, 90);
  EXPECT_EQ(u->基础战斗力, 战力);
  EXPECT_EQ(u->天地灵气(), 1000000000 - 9000);
  EXPECT_TRUE(日志->empty());
}

TEST_F(UnitRules, QiGainsAdvanceOnlyThroughTheEvent) {
  小境界表();
  auto u = 修士();
  u->天地灵气(100000);
  EXPECT_EQ(u->修为->索引, 0);  // nobody bound the check
  绑定升级(u);
  u->鸿运进度(0);  // the fortune setter raises the same event
  EXPECT_GT(u->修为->索引, 0);
}

TEST_F(UnitRules, TheNewLifesCultivatorHasTheStartingKitRealm0AndTheChosenAttributes) {
  base::Dictionary<std::string, int32_t> 数值;
  int32_t v = 10;
  for (const base::NullableString& 名称 : 属性名称()) 数值.add(名称.str(), v++);
  base::Array<int32_t> 头像{1, 2, 3, 4};
  auto 人 = 玩家::新建(1, 头像, 属性名称(), 数值);
  const 单位& u = *人->单位;

  EXPECT_EQ(u.a, 0);
  EXPECT_TRUE(字段<bool>(const_cast<单位&>(u), "玩家"));
  EXPECT_EQ(u.武器, 100);
  ASSERT_GE(u.功法, 0);
  ASSERT_LE(u.功法, 6);
  const 道具& 剑 = *人->背包->at(100);
  EXPECT_EQ(剑.数量, 1);
  EXPECT_EQ(剑.经验(), 0);
  const 道具& 书 = *人->背包->at(u.功法);
  EXPECT_EQ(书.数量, 0);  // a technique's count is its layers
  EXPECT_EQ(书.经验(), 0);
  EXPECT_EQ(人->背包->size(), 2);

  const auto& 起点 = 库().修为字典.at(0);
  EXPECT_EQ(u.修为, 起点);
  EXPECT_EQ(u.当前寿命, 1);
  EXPECT_EQ(u.寿命上限, 起点->年龄 * 12);
  EXPECT_EQ(u.天地灵气(), 0);
  EXPECT_EQ(u.鸿运进度(), 0);
  EXPECT_EQ(u.属性->at("性别"), 1);
  EXPECT_EQ(u.属性->at("体质"), 10);
  EXPECT_EQ(u.属性->at("炼器"), 19);
  EXPECT_EQ(u.属性->size(), 11);
  EXPECT_TRUE(u.头像.same_as(头像));

  const int64_t 装备 = 剑.战斗力 + 书.战斗力;
  const int64_t 份额 = base::ceil_to_int32(base::f32(起点->战斗力 * 10) / 100.0f);
  EXPECT_EQ(u.满状态战斗力(), 装备 + 份额);
  EXPECT_EQ(u.当前战斗力(), 装备 + 份额);

  // Equipment counts only while equipped, and an equipped item must be in the backpack.
  人->单位->武器 = -1;
  EXPECT_EQ(u.满状态战斗力(), 书.战斗力 + 份额);
  人->单位->功法 = 250;
  EXPECT_THROW(u.满状态战斗力(), base::DataError);
}

TEST_F(UnitRules, MonsterLordAndTheWholeUnitChanges) {
  怪物 种;
  种.名称 = "赤焰狐";
  单位 怪;
  怪.初始化怪物单位(种, 321);
  EXPECT_EQ(怪.a, 1);
  EXPECT_EQ(怪.名称, "赤焰狐");
  EXPECT_EQ(怪.基础战斗力, 321);
  EXPECT_EQ(怪.当前战斗力(), 321);
  EXPECT_EQ(怪.修为, nullptr);
  EXPECT_TRUE(怪.属性->empty());

  单位 主;
  const 领主信息 行{"山魈王", 130, 210, 180};
  主.初始化领主单位({3, 行});
  EXPECT_EQ(主.a, 1);
  EXPECT_EQ(主.名称, "山魈王");
  EXPECT_EQ(主.基础战斗力, 130);
  EXPECT_EQ(主.当前战斗力(), 130);
  EXPECT_EQ(主.领主属性, 行);

  auto 人 = 新人生(50);
  人->单位->全属性增加();
  for (const base::NullableString& 名称 : 属性名称()) EXPECT_EQ(人->单位->属性->at(名称.str()), 60);
  EXPECT_EQ(人->单位->属性->at("性别"), 0);

  人->单位->当前战斗力(1);
  人->单位->更新战力();
  EXPECT_EQ(人->单位->当前战斗力(), 人->单位->满状态战斗力());
}

}  // namespace
