/*
 * Checks how the XML tables become records in 资源, using a few small rows in place of the game's
 * own. A test replaces entries of `tables` where it needs special rows, and must do so before
 * load(), which writes the files, starts the engine and runs 初始化. Tables left alone keep the
 * fixture's valid rows. load() returns the error text, so an empty string has to come back before
 * any record is read.
 */
#include <gtest/gtest.h>

#include "tests/tables/TableFixture.h"

namespace {

class LoaderTest : public TableFixture {};

TEST_F(LoaderTest, RowsBecomeRecordsThroughTheirFieldNames) {
  ASSERT_EQ(load(), "");
  const 地图& village = *r().地图字典.at(0);
  EXPECT_EQ(village.名称, "村");
  EXPECT_EQ(village.参考等级, 1);
  EXPECT_EQ(village.怪物战斗力, "5-30");
  EXPECT_EQ(village.药草概率, 0.5f);
  // The village row has no 矿石概率, so the record keeps 0.
  EXPECT_EQ(village.矿石概率, 0.0f);
  const 地图& hill = *r().地图字典.at(1);
  ASSERT_EQ(hill.领主字典->size(), 2);
  EXPECT_EQ(hill.领主字典->at(1), (领主信息{"山后", 150, 250, 200}));
  EXPECT_EQ(r().怪物字典.at(1)->战斗力最小值, 7);
  EXPECT_EQ(r().怪物字典.at(1)->战斗力最大值, 90);
  EXPECT_EQ(r().修为字典.at(1)->名称, "练气一层");
  EXPECT_EQ(r().坐骑字典.at(1), (坐骑信息{"白鹤", -1, 0.35f}));
  EXPECT_FALSE(r().玩家存档 == nullptr);
  // Loading prepares the save store but begins no life.
  EXPECT_EQ(r().玩家, nullptr);
}

TEST_F(LoaderTest, ItemsKeepTheirCategoryAndAreOneRecordInBothTables) {
  ASSERT_EQ(load(), "");
  const auto& sword = r().道具字典.at(1).at(100);
  EXPECT_EQ(sword, r().道具索引字典.at(100));
  EXPECT_EQ(sword->种类, 1);
  EXPECT_EQ(sword->种类名称, "武器");
  EXPECT_EQ(sword->价值(), 40);
  EXPECT_EQ(sword->基础价值, 40);
  // Constructor defaults stand where a row says nothing.
  EXPECT_EQ(sword->数量, 1);
  EXPECT_EQ(sword->武器星级, 1);
  EXPECT_EQ(sword->经验上限, 5);
  EXPECT_EQ(sword->经验(), 0);
  EXPECT_EQ(r().道具索引字典.size(), 4);
}

TEST_F(LoaderTest, TheBaseValueIsTheValueAsItReadsWhenValueIsRead) {
  tables["道具"] =
      "<数据><武器 索引=\"1\">"
      "<道具 索引=\"100\" 数量=\"3\" 价值=\"40\"/>"  // count first: 3 × 40
      "<道具 索引=\"101\" 价值=\"40\" 数量=\"3\"/>"  // value first: 40
      "</武器><材料 索引=\"2\"><道具 索引=\"200\" 数量=\"3\" 价值=\"40\"/></材料>"  // per piece
      "<丹药 索引=\"3\"><道具 索引=\"300\" 基础价值=\"7\"/><道具 索引=\"301\" 基础价值=\"7\" 价值=\"9\"/></丹药>"
      "</数据>";
  ASSERT_EQ(load(), "");
  EXPECT_EQ(r().道具索引字典.at(100)->基础价值, 120);
  EXPECT_EQ(r().道具索引字典.at(100)->价值(), 120);
  EXPECT_EQ(r().道具索引字典.at(101)->基础价值, 40);
  // 基础价值 was fixed at 40 while the count was still 1; 价值() multiplies by the present count, so it
  // reads 3 × 40.
  EXPECT_EQ(r().道具索引字典.at(101)->价值(), 120);
  EXPECT_EQ(r().道具索引字典.at(200)->基础价值, 40);
  // With no 价值 in the row, the written 基础价值 stands; in row 301 the later 价值 replaces 7 with 9.
  EXPECT_EQ(r().道具索引字典.at(300)->基础价值, 7);
  EXPECT_EQ(r().道具索引字典.at(301)->基础价值, 9);
}

TEST_F(LoaderTest, LordRowsAreReadOnlyOnMapsWhoseLordFlagIsOne) {
  // Map 0 holds an unknown attribute, a comment and loose text, none of which stops the load
  // because its flag is 0.
  tables["地图"] =
      "<数据>"
      "<地图 索引=\"0\" 领主=\"0\" 怪物战斗力=\"1-2\"><领主 随便=\"1\"/><!-- 旧 -->文字</地图>"
      "<地图 领主=\"1\" 索引=\"1\" 怪物战斗力=\"1-2\"><王 索引=\"4\" 名称=\"王\" 战斗力=\"9\" 天地灵气=\"1\" 灵石=\"1\" 多余=\"x\"/></地图>"
      "</数据>";
  ASSERT_EQ(load(), "");
  EXPECT_TRUE(r().地图字典.at(0)->领主字典->empty());
  // Any element name; attributes beyond the five are not read.
  EXPECT_EQ(r().地图字典.at(1)->领主字典->at(4).Item2, 9);
}

TEST_F(LoaderTest, MonsterBoundsComeFromTheRangeWhateverTheRowSays) {
  // One bound is written before the range and one after it, so the row's own numbers lose in
  // either order.
  tables["怪物"] = "<数据><怪物 战斗力最小值=\"1\" 索引=\"0\" 战斗力范围=\"3-7\" 战斗力最大值=\"99\"/></数据>";
  ASSERT_EQ(load(), "");
  EXPECT_EQ(r().怪物字典.at(0)->战斗力最小值, 3);
  EXPECT_EQ(r().怪物字典.at(0)->战斗力最大值, 7);
}

TEST_F(LoaderTest, NumbersAllowWhiteSpaceAndSignsAndTextsStayAsWritten) {
  // more_realms(1) supplies realms 1 to 90, which the loader requires.
  tables["修为"] = "<数据><修为 索引=\" 0 \" 名称=\"  凡　人 \" 天地灵气=\"+27\" 战斗力=\"-5\" 年龄=\"9223372036854775807\"/>" +
                 more_realms(1) + "</数据>";
  tables["坐骑"] = "<数据><坐骑 索引=\"0\" 名称=\"\" 价格=\"0\" 逃跑概率=\"3e-1\"/></数据>";
  ASSERT_EQ(load(), "");
  const 修为& realm = *r().修为字典.at(0);
  EXPECT_EQ(realm.名称, "  凡　人 ");
  EXPECT_EQ(realm.天地灵气, 27);
  EXPECT_EQ(realm.战斗力, -5);
  EXPECT_EQ(realm.年龄, base::kInt64Max);
  EXPECT_EQ(r().坐骑字典.at(0), (坐骑信息{"", 0, 0.3f}));
}

}  // namespace
