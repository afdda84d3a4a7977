// Broken tables, each loaded as the game loads them: every one stops the load with a message
// that names the table, the row (its position and its 索引) and the attribute, and nothing after
// it is loaded. The messages are what the title shows.
#include <gtest/gtest.h>

#include <string>

#include "tests/tables/TableFixture.h"

namespace {

// One broken table and what its load must leave behind. The other tables keep the fixture's
// content, so a case shows the effect of a single fault. The counts matter as much as the message:
// they tell how far the load came before it stopped.
struct BadTable {
  // Becomes the last part of the test's name. GoogleTest wants these unique within the suite and
  // made of letters, digits and underscores, so a name with a space or a hyphen would not
  // register.
  const char* name;
  // The key under which the fixture keeps the table's text, without the xml/ that the messages put
  // in front of it.
  const char* table;
  // A std::string and not a literal, because some cases are put together at program start, such as
  // the name of 2000 letters and the row of twenty thousand attributes.
  std::string text;  // "" leaves the table out
  // The whole message, compared character for character. Positions count from 1 while 索引 is the
  // row's own key, so the second map reads row 2 (索引 1); a comment or stray text takes a position
  // too. In 道具 the categories are counted, and the rows start again at 1 in each. A long excerpt
  // keeps to 40 bytes: forty letters x fit exactly, but only thirteen three-byte characters do, at
  // 39 bytes, since a fourteenth would make 42.
  std::string message;
  // What the store holds afterwards: maps, monsters, realms, item kinds, items, mounts.
  int counts[6];
};

// The tables load in the order 地图, 怪物, 修为, 道具, 坐骑; the fixture's own give 2 maps, 2 monsters, 91
// realms, 4 kinds, 4 items and 2 mounts. A bad row stops the load there: with the second 修为 row
// wrong the counts are 2, 2, 1, 0, 0, 0. A gap in the realms is found only after all five tables
// are in: realms 0, 1 and 3 give 2, 2, 3, 4, 4, 2. A map counts once its lords are read, an item
// kind before its items.
const BadTable kCases[] = {
    {"UnknownMapAttribute", "地图",
     "<数据><地图 索引=\"0\" 怪物战斗力=\"1-2\"/><地图 索引=\"1\" 颜色=\"红\"/></数据>",
     "xml/地图 row 2 (索引 1): \"颜色\" is not a public field of 地图",
     {1, 0, 0, 0, 0, 0}},
    {"PrivateItemField", "道具",
     "<数据><功法 索引=\"0\"><道具 索引=\"0\" 价值=\"5\"/><道具 索引=\"1\" 经验=\"3\"/></功法></数据>",
     "xml/道具 category 1 <功法> (索引 0) row 2 (索引 1): \"经验\" is not a public field of 道具",
     {2, 2, 91, 1, 1, 0}},
    {"BackingFieldByName", "道具", "<数据><功法 索引=\"0\"><道具 索引=\"0\" _价值=\"3\"/></功法></数据>",
     "xml/道具 category 1 <功法> (索引 0) row 1 (索引 0): \"_价值\" is not a public field of 道具",
     {2, 2, 91, 1, 0, 0}},
    {"DictionaryField", "地图", "<数据><地图 索引=\"0\" 领主字典=\"1\"/></数据>",
     "xml/地图 row 1 (索引 0): \"领主字典\" of 地图 holds a dictionary or a record and cannot be set from a table",
     {0, 0, 0, 0, 0, 0}},
    {"NumberThatDoesNotConvert", "修为",
     "<数据><修为 索引=\"0\" 天地灵气=\"27\"/><修为 索引=\"1\" 天地灵气=\"很多\"/></数据>",
     "xml/修为 row 2 (索引 1): \"天地灵气\" = \"很多\" is not a decimal integer",
     {2, 2, 1, 0, 0, 0}},
    {"ChanceWithAComma", "地图", "<数据><地图 索引=\"0\" 药草概率=\"0,3\"/></数据>",
     "xml/地图 row 1 (索引 0): \"药草概率\" = \"0,3\" is not a decimal number",
     {0, 0, 0, 0, 0, 0}},
    {"IndexBeyondInt32", "怪物", "<数据><怪物 索引=\"2147483648\" 战斗力范围=\"1-2\"/></数据>",
     "xml/怪物 row 1 (索引 2147483648): \"索引\" = \"2147483648\" is outside the 32-bit range",
     {2, 0, 0, 0, 0, 0}},
    {"BadMonsterRange", "怪物", "<数据><怪物 索引=\"0\" 战斗力范围=\"5~9\"/></数据>",
     "xml/怪物 row 1 (索引 0): \"战斗力范围\": \"5~9\" is not a range of the form min-max",
     {2, 0, 0, 0, 0, 0}},
    {"MonsterWithoutRange", "怪物", "<数据><怪物 索引=\"0\" 名称=\"兔\"/></数据>",
     "xml/怪物 row 1 (索引 0): the attribute \"战斗力范围\" is missing",
     {2, 0, 0, 0, 0, 0}},
    {"ItemValueBeyondInt32", "道具",
     "<数据><丹药 索引=\"3\"><道具 索引=\"305\" 价值=\"99999999999\"/></丹药></数据>",
     "xml/道具 category 1 <丹药> (索引 3) row 1 (索引 305): \"价值\" = \"99999999999\" is outside the 32-bit range",
     {2, 2, 91, 1, 0, 0}},
    {"LordWithoutStones", "地图",
     "<数据><地图 怪物战斗力=\"1-2\" 索引=\"0\" 领主=\"1\"><领主 索引=\"0\" 名称=\"王\" 战斗力=\"1\" 天地灵气=\"1\"/></地图></数据>",
     "xml/地图 row 1 (索引 0) lord 1 (索引 0): the attribute \"灵石\" is missing",
     {0, 0, 0, 0, 0, 0}},
    {"CategoryWithoutKind", "道具", "<数据><功法 索引=\"0\"/><武器/></数据>",
     "xml/道具 category 2 <武器>: the attribute \"索引\" is missing",
     {2, 2, 91, 1, 0, 0}},
    {"MountWithoutChance", "坐骑", "<数据><坐骑 索引=\"0\" 名称=\"驴\" 价格=\"0\"/></数据>",
     "xml/坐骑 row 1 (索引 0): the attribute \"逃跑概率\" is missing",
     {2, 2, 91, 4, 4, 0}},
    {"DuplicateMap", "地图", "<数据><地图 怪物战斗力=\"1-2\" 索引=\"0\"/><地图 怪物战斗力=\"1-2\" 索引=\"1\"/><地图 怪物战斗力=\"1-2\" 索引=\"0\"/></数据>",
     "xml/地图 row 3 (索引 0): map 索引 0 is already taken by xml/地图 row 1 (索引 0)",
     {2, 0, 0, 0, 0, 0}},
    {"DuplicateMonster", "怪物",
     "<数据><怪物 索引=\"5\" 战斗力范围=\"1-2\"/><怪物 索引=\"5\" 战斗力范围=\"1-2\"/></数据>",
     "xml/怪物 row 2 (索引 5): monster 索引 5 is already taken by xml/怪物 row 1 (索引 5)",
     {2, 1, 0, 0, 0, 0}},
    {"DuplicateRealm", "修为", "<数据><修为 索引=\"0\"/><修为 索引=\"0\"/></数据>",
     "xml/修为 row 2 (索引 0): realm 索引 0 is already taken by xml/修为 row 1 (索引 0)",
     {2, 2, 1, 0, 0, 0}},
    {"DuplicateLord", "地图",
     "<数据><地图 怪物战斗力=\"1-2\" 索引=\"0\" 领主=\"1\"><a 索引=\"0\" 名称=\"甲\" 战斗力=\"1\" 天地灵气=\"1\" 灵石=\"1\"/>"
     "<b 索引=\"0\" 名称=\"乙\" 战斗力=\"1\" 天地灵气=\"1\" 灵石=\"1\"/></地图></数据>",
     "xml/地图 row 1 (索引 0) lord 2 (索引 0): lord 索引 0 is already taken by xml/地图 row 1 (索引 0) lord 1 (索引 0)",
     {0, 0, 0, 0, 0, 0}},
    {"DuplicateKind", "道具", "<数据><功法 索引=\"0\"/><秘籍 索引=\"0\"/></数据>",
     "xml/道具 category 2 <秘籍> (索引 0): item kind 0 is already taken by xml/道具 category 1 <功法> (索引 0)",
     {2, 2, 91, 1, 0, 0}},
    {"DuplicateItemAcrossKinds", "道具",
     "<数据><功法 索引=\"0\"><道具 索引=\"7\"/></功法><武器 索引=\"1\"><道具 索引=\"7\"/></武器></数据>",
     "xml/道具 category 2 <武器> (索引 1) row 1 (索引 7): item 索引 7 is already taken by xml/道具 category 1 "
     "<功法> (索引 0) row 1 (索引 7)",
     {2, 2, 91, 2, 1, 0}},
    {"DuplicateMount", "坐骑",
     "<数据><坐骑 索引=\"0\" 名称=\"a\" 价格=\"0\" 逃跑概率=\"0.3\"/><坐骑 索引=\"0\" 名称=\"b\" 价格=\"0\" "
     "逃跑概率=\"0.3\"/></数据>",
     "xml/坐骑 row 2 (索引 0): mount 索引 0 is already taken by xml/坐骑 row 1 (索引 0)",
     {2, 2, 91, 4, 4, 1}},
    {"CommentAmongRows", "修为",
     "<数据>\n  <修为 索引=\"0\"/>\n  <!-- <修为 索引=\"1\"/> -->\n  <修为 索引=\"2\"/>\n</数据>",
     "xml/修为 row 2: a comment <!-- <修为 索引=\"1\"/> --> where a realm row belongs",
     {2, 2, 1, 0, 0, 0}},
    {"CommentAmongLords", "地图",
     "<数据><地图 怪物战斗力=\"1-2\" 索引=\"0\" 领主=\"1\"><!--无--></地图></数据>",
     "xml/地图 row 1 (索引 0) lord 1: a comment <!--无--> where a lord belongs",
     {0, 0, 0, 0, 0, 0}},
    {"TextAmongItems", "道具", "<数据><功法 索引=\"0\"><道具 索引=\"0\"/>吐纳术</功法></数据>",
     "xml/道具 category 1 <功法> (索引 0) row 2: the text \"吐纳术\" where an item row belongs",
     {2, 2, 91, 1, 1, 0}},
    {"NotXml", "怪物", "怪物表：野兔，灰狼",
     "xml/怪物: the text holds no XML element",
     {2, 0, 0, 0, 0, 0}},
    {"BrokenXml", "怪物", "<数据>\n<怪物 索引=\"0\" 战斗力范围=\"1-2\">\n</数据>",
     "xml/怪物 is not well-formed XML: Start-end tags mismatch at line 3, byte 3 of the line",
     {2, 0, 0, 0, 0, 0}},
    {"MissingRoot", "坐骑", "<坐骑表><坐骑 索引=\"0\" 名称=\"驴\" 价格=\"0\" 逃跑概率=\"0.3\"/></坐骑表>",
     "xml/坐骑: the root element is \"坐骑表\", not \"数据\"",
     {2, 2, 91, 4, 4, 0}},
    {"MissingTable", "修为", "", "xml/修为: there is no such text asset", {2, 2, 0, 0, 0, 0}},
    // The mounts unlock by key one after the other, and a life starts on mount 0 for free.
    {"MountKeysWithAGap", "坐骑",
     "<数据><坐骑 索引=\"0\" 名称=\"驴\" 价格=\"0\" 逃跑概率=\"0.3\"/><坐骑 索引=\"2\" 名称=\"鹤\" 价格=\"5\" "
     "逃跑概率=\"0.4\"/></数据>",
     "xml/坐骑 row 2 (索引 2): mount 索引 2 where 1 belongs: the keys run 0, 1, 2, ... in table order",
     {2, 2, 91, 4, 4, 1}},
    {"MountPriceBelowAdvert", "坐骑",
     "<数据><坐骑 索引=\"0\" 名称=\"驴\" 价格=\"0\" 逃跑概率=\"0.3\"/><坐骑 索引=\"1\" 名称=\"鹤\" 价格=\"-2\" "
     "逃跑概率=\"0.4\"/></数据>",
     "xml/坐骑 row 2 (索引 1): \"价格\" = -2: a price is stones (0 or more) or -1 for a mount earned by an advert",
     {2, 2, 91, 4, 4, 1}},
    {"FirstMountNotFree", "坐骑", "<数据><坐骑 索引=\"0\" 名称=\"驴\" 价格=\"-1\" 逃跑概率=\"0.3\"/></数据>",
     "xml/坐骑 row 1 (索引 0): \"价格\" = -1: mount 0 is the free starting mount and costs 0",
     {2, 2, 91, 4, 4, 0}},
    {"MountChanceAboveOne", "坐骑", "<数据><坐骑 索引=\"0\" 名称=\"驴\" 价格=\"0\" 逃跑概率=\"1.5\"/></数据>",
     "xml/坐骑 row 1 (索引 0): \"逃跑概率\" = 1.5 is not a chance from 0 to 1",
     {2, 2, 91, 4, 4, 0}},
    // Whole tables the rules cannot play with, named at load rather than in play.
    {"NoRealms", "修为", "<数据></数据>", "xml/修为: no realm 索引 0: realms 0 to 90 are all needed",
     {2, 2, 0, 4, 4, 2}},
    {"ARealmMissing", "修为",
     "<数据><修为 索引=\"0\"/><修为 索引=\"1\"/><修为 索引=\"3\"/></数据>",
     "xml/修为: no realm 索引 2: realms 0 to 90 are all needed",
     {2, 2, 3, 4, 4, 2}},
    {"RealmBeyondTheLast", "修为", "<数据><修为 索引=\"91\"/></数据>",
     "xml/修为 row 1 (索引 91): realm 索引 91 is not a realm from 0 to 90",
     {2, 2, 0, 0, 0, 0}},
    {"NoMaps", "地图", "<数据></数据>", "xml/地图: no map: a new life starts on map 0", {0, 2, 91, 4, 4, 2}},
    {"AMapMissing", "地图",
     "<数据><地图 索引=\"0\" 怪物战斗力=\"1-2\"/><地图 索引=\"2\" 怪物战斗力=\"1-2\"/></数据>",
     "xml/地图: no map 索引 1: the keys run 0, 1, 2, ... without a gap",
     {2, 2, 91, 4, 4, 2}},
    {"NoMonsterZero", "怪物", "<数据><怪物 索引=\"1\" 战斗力范围=\"1-2\"/></数据>",
     "xml/怪物: no monster 索引 0, the one met when no other fits",
     {2, 1, 91, 4, 4, 2}},
    {"NoItems", "道具", "<数据></数据>", "xml/道具: no item", {2, 2, 91, 0, 0, 2}},
    {"MapRangeBackwards", "地图", "<数据><地图 索引=\"0\" 怪物战斗力=\"30-5\"/></数据>",
     "xml/地图 row 1 (索引 0): \"怪物战斗力\" = \"30-5\" runs backwards: the first number is the smallest",
     {0, 0, 0, 0, 0, 0}},
    {"MapWithoutRange", "地图", "<数据><地图 索引=\"0\"/></数据>",
     "xml/地图 row 1 (索引 0): the attribute \"怪物战斗力\" is missing",
     {0, 0, 0, 0, 0, 0}},
    {"MonsterRangeBackwards", "怪物", "<数据><怪物 索引=\"0\" 战斗力范围=\"30-5\"/></数据>",
     "xml/怪物 row 1 (索引 0): \"战斗力范围\" = \"30-5\" runs backwards: the first number is the smallest",
     {2, 0, 0, 0, 0, 0}},
    {"ChanceNotANumber", "地图", "<数据><地图 索引=\"0\" 怪物战斗力=\"1-2\" 商人概率=\"nan\"/></数据>",
     "xml/地图 row 1 (索引 0): \"商人概率\" = nan is not a chance from 0 to 1",
     {0, 0, 0, 0, 0, 0}},
    {"ChanceBelowZero", "地图", "<数据><地图 索引=\"0\" 怪物战斗力=\"1-2\" 药草概率=\"-0.1\"/></数据>",
     "xml/地图 row 1 (索引 0): \"药草概率\" = -0.1 is not a chance from 0 to 1",
     {0, 0, 0, 0, 0, 0}},
    {"ChancesAboveOne", "地图",
     "<数据><地图 索引=\"0\" 怪物战斗力=\"1-2\" 药草概率=\"0.6\" 矿石概率=\"0.6\"/></数据>",
     "xml/地图 row 1 (索引 0): the eight card chances add up to 1.2, more than 1",
     {0, 0, 0, 0, 0, 0}},
    {"LordFlagWithoutLords", "地图", "<数据><地图 索引=\"0\" 怪物战斗力=\"1-2\" 领主=\"1\"/></数据>",
     "xml/地图 row 1 (索引 0): \"领主\" = 1, but the map has no <领主> row",
     {0, 0, 0, 0, 0, 0}},
    {"LordFlagNeitherNorOne", "地图", "<数据><地图 索引=\"0\" 怪物战斗力=\"1-2\" 领主=\"2\"/></数据>",
     "xml/地图 row 1 (索引 0): \"领主\" = 2: a map has lords (1) or none (0)",
     {0, 0, 0, 0, 0, 0}},
    {"TechniqueWithoutBar", "道具", "<数据><功法 索引=\"0\"><道具 索引=\"0\" 经验上限=\"0\"/></功法></数据>",
     "xml/道具 category 1 <功法> (索引 0) row 1 (索引 0): \"经验上限\" = 0: an experience bar is at least 1",
     {2, 2, 91, 1, 0, 0}},
    {"HugeName", "地图", "<数据><地图 索引=\"0\" 怪物战斗力=\"1-2\" 名称=\"" + std::string(2000, 'x') + "\"/></数据>",
     "xml/地图: <地图> 名称=\"" + std::string(40, 'x') + "…\" is longer than 1024 bytes",
     {0, 0, 0, 0, 0, 0}},
    // An excerpt is cut before a character, never inside one (each of these is three bytes).
    {"LongCommentCutOnACharacter", "怪物", "<数据><!--" + std::string("一二三四五六七八九十一二三四五") + "--></数据>",
     "xml/怪物 row 1: a comment <!--一二三四五六七八九十一二三…--> where a monster row belongs",
     {2, 0, 0, 0, 0, 0}},
    // Twenty thousand attributes on one element, the last one a repeat: found at once.
    {"ManyAttributesOneTwice", "怪物",
     [] {
       // The row has neither 索引 nor 战斗力范围, so a load that got past the parsing would report
       // something else; the expected message shows that the repeat is found first.
       std::string row = "<数据><怪物";
       for (int i = 0; i < 20000; ++i) row += " a" + std::to_string(i) + "=\"1\"";
       // The repeat of a0 stands at the far end from the first, after 19999 other names. Comparing
       // each name with all those before it would take about 200 million comparisons. The value
       // differs too, so it is the name alone that counts as a repeat.
       return row + " a0=\"2\"/></数据>";
     }(),
     "xml/怪物 is not well-formed XML: <怪物> has the attribute \"a0\" twice",
     {2, 0, 0, 0, 0, 0}},
    {"NoMounts", "坐骑", "<数据></数据>", "xml/坐骑: no mount: a new life needs mount 0, the free starting mount",
     {2, 2, 91, 4, 4, 0}},
};

// TableFixture brings the table texts, the load and the store to look at; the parameter interface
// adds GetParam, which hands the test one row of kCases.
class BadTablesTest : public TableFixture, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadTablesTest, StopsWithItsMessageAndLoadsNothingAfter) {
  const BadTable& c = GetParam();
  // Replaces this one text and has to come before load(), which reads the tables.
  tables[c.table] = c.text;
  // A mismatch does not end the test here, so the counts are still checked and show whether the
  // load stopped at another place or only worded its message differently.
  EXPECT_EQ(load(), c.message);
  // The order must be that of the counts in BadTable, which is also the order of loading. 道具 fills
  // two of the six places, its kinds and its items.
  const int counts[6] = {r().地图字典.size(), r().怪物字典.size(), r().修为字典.size(),
                         r().道具字典.size(), r().道具索引字典.size(), r().坐骑字典.size()};
  // The number printed is the place in the counts, not that of a table: 3 is item kinds, 4 items
  // and 5 mounts. Checking all six also catches a table filled after the load should have stopped.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(counts[i], c.counts[i]) << "table " << i;
  // The save store was read first all the same.
  EXPECT_NE(r().玩家存档, nullptr);
}

// Each case is a test of its own, named by its fault instead of a number, so one can be run alone
// with a filter such as *NoMaps. A new row in kCases is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Tables, BadTablesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

}  // namespace
