// A small set of five valid tables written into a test's own asset folder, so that a test can
// break one of them and load the store as the game does.
#pragma once

#include <map>
#include <string>

#include "data/资源.h"
#include "tests/utility/EngineFixture.h"

class TableFixture : public EngineFixture {
 protected:
  // Rows for realms `from` to 90: the loader wants every realm a life can climb to.
  static std::string more_realms(int from) {
    std::string rows;
    for (int i = from; i <= 90; ++i)
      rows += "  <修为 索引=\"" + std::to_string(i) + "\" 名称=\"境界" + std::to_string(i) +
              "\" 天地灵气=\"30\" 战斗力=\"10\" 年龄=\"10\"/>\n";
    return rows;
  }

  std::map<std::string, std::string> tables{
      {"地图",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<数据>\n"
       "  <地图 索引=\"0\" 名称=\"村\" 领主=\"0\" 参考等级=\"1\" 怪物战斗力=\"5-30\" 药草概率=\"0.5\" 敌对怪概率=\"0.0\"/>\n"
       "  <地图 索引=\"1\" 名称=\"山\" 领主=\"1\" 参考等级=\"2\" 怪物战斗力=\"14-83\">\n"
       "    <领主 索引=\"0\" 名称=\"山王\" 战斗力=\"130\" 天地灵气=\"210\" 灵石=\"180\"/>\n"
       "    <领主 索引=\"1\" 名称=\"山后\" 战斗力=\"150\" 天地灵气=\"250\" 灵石=\"200\"/>\n"
       "  </地图>\n</数据>\n"},
      {"怪物",
       "<数据>\n  <怪物 索引=\"0\" 名称=\"兔\" 战斗力范围=\"5-7\" 天地灵气=\"1\" 灵石=\"2\"/>\n"
       "  <怪物 索引=\"1\" 名称=\"狼\" 战斗力范围=\"7-90\" 天地灵气=\"2\" 灵石=\"3\"/>\n</数据>\n"},
      {"修为",
       "<数据>\n  <修为 索引=\"0\" 名称=\"凡人\" 天地灵气=\"27\" 战斗力=\"120\" 年龄=\"80\"/>\n"
       "  <修为 索引=\"1\" 名称=\"练气一层\" 天地灵气=\"27\" 战斗力=\"12\" 年龄=\"11\"/>\n" +
           more_realms(2) + "</数据>\n"},
      {"道具",
       "<数据>\n  <功法 索引=\"0\">\n    <道具 索引=\"0\" 名称=\"吐纳术\" 等级=\"1\" 战斗力=\"14\" 价值=\"27\"/>\n  </功法>\n"
       "  <武器 索引=\"1\">\n    <道具 索引=\"100\" 名称=\"木剑\" 等级=\"1\" 战斗力=\"10\" 价值=\"40\"/>\n  </武器>\n"
       "  <材料 索引=\"2\">\n    <道具 索引=\"200\" 名称=\"灵草\" 等级=\"1\" 类型=\"0\" 价值=\"2\"/>\n  </材料>\n"
       "  <丹药 索引=\"3\">\n    <道具 索引=\"300\" 名称=\"回春丹\" 等级=\"1\" 类型=\"2\" 战斗力=\"5\" 价值=\"8\"/>\n  </丹药>\n"
       "</数据>\n"},
      {"坐骑",
       "<数据>\n  <坐骑 索引=\"0\" 名称=\"毛驴\" 价格=\"0\" 逃跑概率=\"0.3\"/>\n"
       "  <坐骑 索引=\"1\" 名称=\"白鹤\" 价格=\"-1\" 逃跑概率=\"0.35\"/>\n</数据>\n"},
  };

  // Writes the tables (those set to "" are left out) and loads the store; returns the error.
  std::string load() {
    for (const auto& [name, text] : tables)
      if (!text.empty()) assets.write("xml/" + name + ".xml", text);
    start();
    try {
      资源::单例().初始化();
    } catch (const std::exception& e) {
      EXPECT_EQ(资源::单例().加载错误(), e.what());
      EXPECT_FALSE(资源::单例().可以开始());
      return e.what();
    }
    EXPECT_TRUE(资源::单例().可以开始());
    return "";
  }

  资源& r() { return 资源::单例(); }
};
