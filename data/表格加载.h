// The row handlers of the tables loader: each turns one child node of a table's root into
// records of the data store, by generic field setting (the item's "价值" aside) and by the
// attributes read by name. Every failure throws base::DataError with the place: the table, the
// row's position among the root's child nodes and its "索引" when it has one, the lord, the
// item category, and the attribute. Anything but an element where a row belongs (a comment, a
// text, a processing instruction) is a failure too: a row that was commented out must not
// vanish without a word.
//
//   表格加载 加载(资源::单例());
//   方法::单例().读取xml("地图", [&](pugi::xml_node 行) { 加载.地图行(行); });
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>

class 资源;

class 表格加载 {
 public:
  explicit 表格加载(资源& 目标) : m_资源(目标) {}

  void 地图行(pugi::xml_node 行);
  void 怪物行(pugi::xml_node 行);
  void 修为行(pugi::xml_node 行);
  void 道具种类(pugi::xml_node 种类);
  void 坐骑行(pugi::xml_node 行);
  // After the last mount row: the table holds at least the free starting mount.
  void 坐骑表完成() const;
  // After every table: what the rules look up by key is there (map 0 and no gap, monster 0,
  // realms 0 to 90, an item), and the mounts as above.
  void 全部完成() const;

 private:
  // Where each key was first seen, for the message about a duplicate.
  using 已见 = std::map<int32_t, std::string>;

  资源& m_资源;
  int m_地图行 = 0, m_怪物行 = 0, m_修为行 = 0, m_种类 = 0, m_坐骑行 = 0;
  已见 m_地图, m_怪物, m_修为, m_种类索引, m_道具, m_坐骑;
};
