/*
 * Tests the record classes in memory and across an encode and decode. The first tests pin the
 * constructor defaults, as a JSON dump, and the accessors that compute a value. The next ones
 * build graphs with shared records and compare pointers, not contents, after a trip through the
 * file or a deep copy, because sharing is what could be lost. The last one sets fields by name
 * from text, as table data does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dotnet/FieldText.h"
#include "data/存档格式.h"

namespace {

// A failed dump returns its error text, so the comparison in the test shows the reason.
template <class R>
std::string dump(const R& record) {
  auto json = base::nrbf::dump_json(存档格式(), record);
  return json ? *json : json.error();
}

TEST(Records, ConstructorsGiveTheGameDefaults) {
  // Compares the whole text, so a field that is added, renamed or moved fails here, as does a
  // changed default. Most fields start at zero or null; 经验上限 starts at 5, 数量 and 武器星级 at 1.
  EXPECT_EQ(dump(道具()),
            "{\"$class\":\"道具\",\"$ref\":1,\"种类\":0,\"种类名称\":null,\"索引\":0,\"名称\":null,\"等级\":0,"
            "\"战斗力\":0,\"基础价值\":0,\"_价值\":0,\"功法品质\":null,\"道具品质\":null,\"类型\":0,\"天地灵气\":0,"
            "\"寿命年\":0,\"寿命月\":0,\"_经验\":0,\"经验上限\":5,\"数量\":1,\"武器星级\":1,\"炼丹操作名称\":null,"
            "\"丹药等级\":0,\"丹药\":null,\"炼器操作名称\":null,\"武器等级\":0,\"武器\":null}\n");
  // $ref numbers follow the order in which objects are met: the unit is 1, its dictionary 2, the
  // tuple 3. The arrays get none.
  EXPECT_EQ(dump(单位()),
            "{\"$class\":\"单位\",\"$ref\":1,\"名称\":null,\"a\":0,\"修为\":null,\"属性\":{\"$class\":\"Dictionary\","
            "\"$ref\":2,\"version\":0,\"hashSize\":0,\"entries\":[]},\"基本属性名称\":[\"体质\",\"天赋\",\"魅力\",\"运气\","
            "\"智慧\",\"阵法\",\"炼丹\",\"种植\",\"采矿\",\"炼器\"],\"头像\":[0,0,0,0],\"_当前战斗力\":0,\"基础战斗力\":0,"
            "\"当前寿命\":0,\"寿命上限\":0,\"_天地灵气\":0,\"_鸿运进度\":0,\"武器\":0,\"功法\":0,\"玩家\":false,"
            "\"领主属性\":{\"$class\":\"ValueTuple\",\"$ref\":3,\"items\":[null,0,0,0]}}\n");
  // The two arguments appear as 类型 3 and 等级 7; the long tables are stored in each card, so they
  // are part of its saved form.
  EXPECT_EQ(dump(场景交互单位(牌类::功法, 7)),
            "{\"$class\":\"场景交互单位\",\"$ref\":1,\"单位名称\":[\"药草\",\"矿石\",\"灵气\",\"功法\",\"秘境\",\"商人\","
            "\"中立单位\",\"敌对单位\",\"领主\"],\"药草和矿石颜色\":[\"ffffff\",\"3a830e\",\"008d92\",\"c82ec3\",\"fff000\","
            "\"f74c00\",\"ff0000\",\"ff0000\",\"ff0000\",\"ff0000\"],\"怪物颜色\":[\"ffffff\",\"12ff00\",\"00d8ff\",\"b10bff\","
            "\"fff000\",\"ff0000\",\"ff0000\",\"ff0000\",\"ff0000\",\"ff0000\"],\"类型\":3,\"等级\":7,\"怪物\":null,"
            "\"单位\":null,\"道具\":null,\"阵法破解\":false,\"领主索引\":0,\"战斗力倍率\":0,\"奖励倍率\":0,\"可交互\":true,"
            "\"已交互\":false,\"数量\":1,\"暴击\":false,\"暴击倍数\":1,\"商人背包\":null,\"怪物等级概率\":[0.5,0.25,0.15,"
            "0.07,0.02,0.007,0.002,0.0006,0.0002,0.0001],\"怪物等级\":[1,2,3,4,5,6,7,8,9,10],\"怪物战斗力倍率\":[1,1.5,2,"
            "2.5,3,4,5,6,7,10],\"怪物奖励倍率\":[1,2,4,6,10,15,20,30,50,100],\"药草暴击概率\":[0.001,0.004,0.015,0.08,"
            "0.15,0.25],\"药草数量\":[100,20,10,5,3,2],\"矿石暴击概率\":[0.001,0.004,0.015,0.08,0.15,0.25],\"矿石数量\":"
            "[100,20,10,5,3,2],\"灵气数量数组\":[1,3,10,30,100,300,1000,3000,10000,30000],\"功法暴击概率\":[0.001,0.004,"
            "0.015,0.08,0.15,0.25],\"功法数量\":[100,20,10,5,3,2],\"秘境等级破解几率\":[0.1,0.09,0.08,0.07,0.06,0.05,0.04,"
            "0.03,0.02,0.01],\"破解概率\":0}\n");
  // The dictionaries exist from construction, so callers can add to them without creating them
  // first.
  EXPECT_EQ(存档数据().存档字典->size(), 0);
  EXPECT_EQ(地图().领主字典->size(), 0);
}

TEST(Records, SavedValueAndStonesReadSaturated) {
  道具 weapon;
  weapon.种类 = 1;
  weapon.价值(100);
  weapon.数量 = 3;
  // With 种类 1 the stored value is multiplied by the quantity: 100 * 3 = 300. With 种类 2, below, the
  // quantity is ignored.
  EXPECT_EQ(weapon.价值(), 300);
  weapon.种类 = 2;
  EXPECT_EQ(weapon.价值(), 100);
  weapon.种类 = 0;
  weapon.数量 = 0;
  EXPECT_EQ(weapon.价值(), 0);
  // Half the maximum plus one is 2^62, and twice that is 2^63, one more than fits, so the product
  // stops at the maximum instead of turning negative.
  weapon.价值(base::kInt64Max / 2 + 1);
  weapon.数量 = 2;
  EXPECT_EQ(weapon.价值(), base::kInt64Max);
  玩家 life(base::uninitialized);
  // A negative amount is taken as an overflowed one and reads as the maximum.
  life.灵石(-1);
  EXPECT_EQ(life.灵石(), base::kInt64Max);
}

// Sharing in the graph survives the file: every object reached twice is one object after.
TEST(Records, ARecordReachedTwiceIsOneRecordAfterReading) {
  // Both lives share the map, monster, fighter and herbs. Each gets its own card, and the herbs
  // have equal contents but are separate records that share one pill.
  auto save = std::make_shared<存档数据>();
  auto map = std::make_shared<地图>();
  auto monster = std::make_shared<怪物>();
  auto fighter = std::make_shared<单位>();
  auto pill = std::make_shared<道具>();
  auto herb = std::make_shared<道具>();
  herb->丹药 = pill;
  auto other_herb = std::make_shared<道具>();
  other_herb->丹药 = pill;
  for (const char* key : {"a", "b"}) {
    auto life = std::make_shared<玩家>(base::uninitialized);
    life->地图 = map;
    life->单位 = std::make_shared<单位>();
    life->背包 = std::make_shared<base::Dictionary<int32_t, std::shared_ptr<道具>>>();
    life->背包->add(1, herb);
    life->背包->add(2, other_herb);
    life->场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
    auto card = std::make_shared<场景交互单位>(牌类::中立单位, 1);
    card->怪物 = monster;
    card->单位 = fighter;
    card->道具 = herb;
    life->场景交互单位数组[0] = card;
    // The same card on two positions of one life; position 3 gets another card that shares just
    // the monster.
    life->场景交互单位数组[9] = card;
    life->场景交互单位数组[3] = std::make_shared<场景交互单位>(牌类::中立单位, 2);
    life->场景交互单位数组[3]->怪物 = monster;
    save->存档字典->add(key, life);
  }
  // The two units stay separate records while their attribute dictionary becomes one object, so
  // containers are tested for sharing as well.
  save->存档字典->at("b")->单位->属性 = save->存档字典->at("a")->单位->属性;

  auto read = 解码存档(编码存档(*save));
  ASSERT_TRUE(read) << read.error();
  const auto& a = *(*read)->存档字典->at("a");
  const auto& b = *(*read)->存档字典->at("b");
  EXPECT_EQ(a.地图, b.地图);
  // The result is new records, not the ones that were written.
  EXPECT_NE(a.地图, map);
  EXPECT_EQ(a.场景交互单位数组[0], a.场景交互单位数组[9]);
  EXPECT_NE(a.场景交互单位数组[0], b.场景交互单位数组[0]);
  EXPECT_EQ(a.场景交互单位数组[0]->怪物, a.场景交互单位数组[3]->怪物);
  EXPECT_EQ(a.场景交互单位数组[0]->怪物, b.场景交互单位数组[3]->怪物);
  EXPECT_EQ(a.场景交互单位数组[0]->单位, b.场景交互单位数组[0]->单位);
  EXPECT_EQ(a.场景交互单位数组[0]->道具, a.背包->at(1));
  EXPECT_EQ(a.背包->at(1)->丹药, a.背包->at(2)->丹药);
  // Equal contents must not be merged: the two herbs remain two records.
  EXPECT_NE(a.背包->at(1), a.背包->at(2));
  EXPECT_EQ(a.单位->属性, b.单位->属性);
  EXPECT_NE(a.单位, b.单位);
}

TEST(Records, SlotOrderVersionAndBucketsSurviveTheFile) {
  auto save = std::make_shared<存档数据>();
  for (const char* key : {"first", "second", "third"})
    save->存档字典->add(key, std::make_shared<玩家>(base::uninitialized));
  // Frees the middle slot, which "fourth" then takes. Three adds, a removal and an add make
  // version 5.
  save->存档字典->remove("second");
  save->存档字典->add("fourth", std::make_shared<玩家>(base::uninitialized));
  auto read = 解码存档(编码存档(*save));
  ASSERT_TRUE(read) << read.error();
  auto& slots = *(*read)->存档字典;
  std::vector<std::string> keys;
  for (auto [key, life] : slots) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"first", "fourth", "third"}));
  EXPECT_EQ(slots.version(), 5);
  EXPECT_EQ(slots.hash_size(), 3);
  // The freed slot is not in the file: after reading, an insert goes to the end.
  slots.remove("fourth");
  // This insert fills the slot freed just above, after reading, so "fifth" stands between the
  // other two. The null life shows that a value may be empty.
  slots.add("fifth", nullptr);
  keys.clear();
  for (auto [key, life] : slots) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"first", "fifth", "third"}));
}

TEST(Records, DeepCopyKeepsSharingInsideTheCopyOnly) {
  auto pill = std::make_shared<道具>();
  pill->名称 = "聚气丹";
  道具 herb;
  // One pill in two fields: the copy must hold one new pill in both, neither the original nor two
  // separate ones.
  herb.丹药 = pill;
  herb.武器 = pill;
  herb.数量 = 7;
  auto copy = 复制记录(herb);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->数量, 7);
  EXPECT_NE(copy->丹药, pill);
  EXPECT_EQ(copy->丹药, copy->武器);
  EXPECT_EQ(copy->丹药->名称, "聚气丹");
  // A write through the copy must not reach the original pill.
  copy->丹药->名称 = "changed";
  EXPECT_EQ(pill->名称, "聚气丹");

  单位 unit;
  unit.属性->add("体质", 1);
  unit.属性->add("天赋", 2);
  // Two adds and a removal make version 3 with one entry left. Adding that entry to a new
  // dictionary would give version 1, so the copy has to carry the counter over.
  unit.属性->remove("体质");
  auto unit_copy = 复制记录(unit);
  EXPECT_EQ(unit_copy->属性->version(), 3);
  EXPECT_EQ(unit_copy->属性->hash_size(), 3);
  EXPECT_EQ(unit_copy->属性->at("天赋"), 2);
  EXPECT_NE(unit_copy->属性, unit.属性);
}

TEST(Records, TableFieldsAreSetByNameOnlyWhenPublicAndText) {
  道具 item;
  地图 map;
  // All rows are applied to the same item. Spaces around a number are accepted; 2147483648 is one
  // past the largest 32-bit value. Private fields, unknown names and fields that hold a record
  // each get their own error.
  const struct {
    const char* name;
    const char* text;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {"数量", " 3 ", nullptr},
      {"名称", "青锋剑", nullptr},
      {"战斗力", "-5", nullptr},
      {"索引", "2147483648", "\"索引\" = \"2147483648\" is not a 32-bit integer"},
      {"等级", "ten", "\"等级\" = \"ten\" is not a 64-bit integer"},
      {"_价值", "1", "\"_价值\" is not a public field"},
      {"炼丹操作名称", "x", "\"炼丹操作名称\" is not a public field"},
      {"经验", "1", "\"经验\" is not a field"},
      {"丹药", "1", "\"丹药\" cannot be set from text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = base::set_public_field(item, c.name, c.text);
    if (c.error) {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error(), c.error);
    } else {
      EXPECT_TRUE(result) << result.error();
    }
  }
  // The accepted rows have been stored, and the refused ones after them did not disturb these
  // values.
  EXPECT_EQ(item.数量, 3);
  EXPECT_EQ(item.名称, "青锋剑");
  EXPECT_EQ(item.战斗力, -5);
  ASSERT_TRUE(base::set_public_field(map, "药草概率", "0.22"));
  // Exact equality works because the text and the literal round to the same nearest float.
  EXPECT_EQ(map.药草概率, 0.22f);
  EXPECT_FALSE(base::set_public_field(map, "领主字典", "x"));
}

}  // namespace
