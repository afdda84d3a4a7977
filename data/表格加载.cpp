#include "data/表格加载.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "base/Error.h"
#include "base/Format.h"
#include "base/Text.h"
#include "data/字段设置.h"
#include "data/资源.h"
#include "framework/方法.h"

namespace {

// The highest realm of the rules.
constexpr int32_t 最高境界 = 90;

// "xml/怪物 row 4 (索引 3)": the row's position among the child nodes, and its key as written.
std::string 行位置(std::string_view 前缀, std::string_view 单位, int 位置, pugi::xml_node 行) {
  std::string 文本 = base::format("{0} {1} {2}", 前缀, 单位, 位置);
  if (行.type() == pugi::node_element)
    if (pugi::xml_attribute 索引 = 行.attribute("索引")) 文本 += base::format(" (索引 {0})", 索引.value());
  return 文本;
}

[[noreturn]] void 失败(const std::string& 位置, const std::string& 问题) {
  throw base::DataError(位置 + ": " + 问题);
}

// Only elements are rows; everything else the reader hands over is refused by name.
void 必须是元素(pugi::xml_node 节点, const std::string& 位置, std::string_view 应有) {
  switch (节点.type()) {
    case pugi::node_element:
      return;
    case pugi::node_comment: {
      std::string 内容 = base::excerpt(节点.value());
      失败(位置, base::format("a comment <!--{0}--> where {1} belongs", 内容, 应有));
    }
    case pugi::node_pcdata:
    case pugi::node_cdata:
      失败(位置, base::format("the text \"{0}\" where {1} belongs",
                              base::excerpt(base::trim(节点.value())), 应有));
    case pugi::node_pi:
      失败(位置, base::format("a processing instruction <?{0}?> where {1} belongs", 节点.name(), 应有));
    default:
      失败(位置, base::format("a node that is not an element where {0} belongs", 应有));
  }
}

template <class R>
void 设置所有字段(R& 记录, std::string_view 类名, pugi::xml_node 行, const std::string& 位置) {
  for (pugi::xml_attribute a : 行.attributes()) {
    base::Result<void> r = 设置字段(记录, 类名, a.name(), a.value());
    if (!r) 失败(位置, r.error());
  }
}

// An attribute the loader reads by name: missing is a failure, and so is text that does not
// convert to T.
template <class T>
T 读取属性(pugi::xml_node 行, const char* 名称, const std::string& 位置) {
  pugi::xml_attribute a = 行.attribute(名称);
  if (!a) 失败(位置, base::format("the attribute \"{0}\" is missing", 名称));
  base::Result<T> v = 字段转换::转换<T>(名称, a.value());
  if (!v) 失败(位置, v.error());
  return std::move(v.value());
}

// A chance the rules draw against: a finite number from 0 to 1.
void 检查概率(float 值, const std::string& 位置, std::string_view 名称) {
  if (!(std::isfinite(值) && 值 >= 0.0f && 值 <= 1.0f))
    失败(位置, base::format("\"{0}\" = {1} is not a chance from 0 to 1", 名称, 值));
}

// "lo-hi", two integers with lo ≤ hi, as the rules draw from it.
void 检查范围(const base::NullableString& 值, const std::string& 位置, std::string_view 名称) {
  if (值.is_null()) 失败(位置, base::format("the attribute \"{0}\" is missing", 名称));
  方法::范围 r;
  try {
    r = 方法::解析范围(值.view());
  } catch (const base::DataError& e) {
    失败(位置, base::format("\"{0}\": {1}", 名称, e.what()));
  }
  if (r.下限 > r.上限)
    失败(位置, base::format("\"{0}\" = \"{1}\" runs backwards: the first number is the smallest", 名称,
                            base::excerpt(值.view())));
}

void 记下(std::map<int32_t, std::string>& 已见, int32_t 键, const std::string& 位置, std::string_view 什么) {
  auto [at, 新] = 已见.emplace(键, 位置);
  if (!新) 失败(位置, base::format("{0} {1} is already taken by {2}", 什么, 键, at->second));
}

}  // namespace

void 表格加载::地图行(pugi::xml_node 行) {
  const std::string 位置 = 行位置("xml/地图", "row", ++m_地图行, 行);
  必须是元素(行, 位置, "a map row");
  auto 记录 = std::make_shared<地图>();
  设置所有字段(*记录, "地图", 行, 位置);
  检查范围(记录->怪物战斗力, 位置, "怪物战斗力");
  const std::pair<float, const char*> 概率[] = {
      {记录->药草概率, "药草概率"},   {记录->矿石概率, "矿石概率"}, {记录->天地灵气概率, "天地灵气概率"},
      {记录->功法概率, "功法概率"},   {记录->秘境概率, "秘境概率"}, {记录->商人概率, "商人概率"},
      {记录->中立怪概率, "中立怪概率"}, {记录->敌对怪概率, "敌对怪概率"}};
  float 合计 = 0.0f;
  for (const auto& [值, 名称] : 概率) {
    检查概率(值, 位置, 名称);
    合计 += 值;
  }
  // A card draws one number against the running sum: past 1, the last kinds are never dealt.
  if (合计 > 1.0f + 1e-4f) 失败(位置, base::format("the eight card chances add up to {0}, more than 1", 合计));
  if (记录->领主 != 0 && 记录->领主 != 1)
    失败(位置, base::format("\"领主\" = {0}: a map has lords (1) or none (0)", 记录->领主));
  if (记录->领主 == 1) {
    std::map<int32_t, std::string> 领主已见;
    int 第几 = 0;
    for (pugi::xml_node 子 : 行.children()) {
      const std::string 领主位置 = 位置 + 行位置("", "lord", ++第几, 子);
      必须是元素(子, 领主位置, "a lord");
      const int32_t 索引 = 读取属性<int32_t>(子, "索引", 领主位置);
      领主信息 领主{读取属性<base::NullableString>(子, "名称", 领主位置), 读取属性<int64_t>(子, "战斗力", 领主位置),
                    读取属性<int64_t>(子, "天地灵气", 领主位置), 读取属性<int64_t>(子, "灵石", 领主位置)};
      记下(领主已见, 索引, 领主位置, "lord 索引");
      记录->领主字典->add(索引, std::move(领主));
    }
    if (记录->领主字典->empty()) 失败(位置, "\"领主\" = 1, but the map has no <领主> row");
  }
  记下(m_地图, 记录->索引, 位置, "map 索引");
  m_资源.地图字典.add(记录->索引, 记录);
}

void 表格加载::怪物行(pugi::xml_node 行) {
  const std::string 位置 = 行位置("xml/怪物", "row", ++m_怪物行, 行);
  必须是元素(行, 位置, "a monster row");
  auto 记录 = std::make_shared<怪物>();
  设置所有字段(*记录, "怪物", 行, 位置);
  检查范围(记录->战斗力范围, 位置, "战斗力范围");
  记录->处理战力范围();
  记下(m_怪物, 记录->索引, 位置, "monster 索引");
  m_资源.怪物字典.add(记录->索引, 记录);
}

void 表格加载::修为行(pugi::xml_node 行) {
  const std::string 位置 = 行位置("xml/修为", "row", ++m_修为行, 行);
  必须是元素(行, 位置, "a realm row");
  auto 记录 = std::make_shared<修为>();
  设置所有字段(*记录, "修为", 行, 位置);
  if (记录->索引 < 0 || 记录->索引 > 最高境界)
    失败(位置, base::format("realm 索引 {0} is not a realm from 0 to {1}", 记录->索引, 最高境界));
  if (记录->年龄 < 0) 失败(位置, base::format("\"年龄\" = {0}: a lifespan is not negative", 记录->年龄));
  记下(m_修为, 记录->索引, 位置, "realm 索引");
  m_资源.修为字典.add(记录->索引, 记录);
}

void 表格加载::道具种类(pugi::xml_node 种类) {
  std::string 种类位置 = 行位置("xml/道具", "category", ++m_种类, 种类);
  必须是元素(种类, 种类位置, "an item category");
  种类位置 = base::format("xml/道具 category {0} <{1}>", m_种类, 种类.name()) +
             (种类.attribute("索引") ? base::format(" (索引 {0})", 种类.attribute("索引").value()) : "");
  const int32_t 代码 = 读取属性<int32_t>(种类, "索引", 种类位置);
  const std::string 种类名称 = 种类.name();
  记下(m_种类索引, 代码, 种类位置, "item kind");
  m_资源.道具字典.add(代码, {});
  int 第几 = 0;
  for (pugi::xml_node 行 : 种类.children()) {
    const std::string 位置 = 种类位置 + 行位置("", "row", ++第几, 行);
    必须是元素(行, 位置, "an item row");
    auto 记录 = std::make_shared<道具>();
    记录->种类名称 = 种类名称;
    记录->种类 = 代码;
    for (pugi::xml_attribute a : 行.attributes()) {
      if (std::string_view(a.name()) == "价值") {
        // The base value is the value as it reads now: for a technique or weapon that is the
        // count in force times the unit value, so a "数量" before "价值" multiplies it.
        base::Result<int32_t> 价值 = 字段转换::转换<int32_t>("价值", a.value());
        if (!价值) 失败(位置, 价值.error());
        记录->价值(价值.value());
        记录->基础价值 = 记录->价值();
        continue;
      }
      base::Result<void> r = 设置字段(*记录, "道具", a.name(), a.value());
      if (!r) 失败(位置, r.error());
    }
    // A technique or weapon whose bar is not positive could never be upgraded.
    if ((代码 == 0 || 代码 == 1) && 记录->经验上限 <= 0)
      失败(位置, base::format("\"经验上限\" = {0}: an experience bar is at least 1", 记录->经验上限));
    记下(m_道具, 记录->索引, 位置, "item 索引");
    m_资源.道具字典.at(代码).add(记录->索引, 记录);
    m_资源.道具索引字典.add(记录->索引, 记录);
  }
}

void 表格加载::坐骑行(pugi::xml_node 行) {
  const std::string 位置 = 行位置("xml/坐骑", "row", ++m_坐骑行, 行);
  必须是元素(行, 位置, "a mount row");
  const int32_t 索引 = 读取属性<int32_t>(行, "索引", 位置);
  坐骑信息 坐骑{读取属性<base::NullableString>(行, "名称", 位置), 读取属性<int32_t>(行, "价格", 位置),
                读取属性<float>(行, "逃跑概率", 位置)};
  记下(m_坐骑, 索引, 位置, "mount 索引");
  // The mount screen unlocks mounts one after the other by key, and a new life starts on mount
  // 0 for free: the keys run 0, 1, 2, ... in table order, and a price is stones or -1 (an
  // advert).
  const int32_t 应有 = m_资源.坐骑字典.size();
  if (索引 != 应有)
    失败(位置, base::format("mount 索引 {0} where {1} belongs: the keys run 0, 1, 2, ... in table order", 索引, 应有));
  if (坐骑.Item2 < -1)
    失败(位置, base::format("\"价格\" = {0}: a price is stones (0 or more) or -1 for a mount earned by an advert",
                            坐骑.Item2));
  if (索引 == 0 && 坐骑.Item2 != 0)
    失败(位置, base::format("\"价格\" = {0}: mount 0 is the free starting mount and costs 0", 坐骑.Item2));
  if (!(坐骑.Item3 >= 0.0f && 坐骑.Item3 <= 1.0f))
    失败(位置, base::format("\"逃跑概率\" = {0} is not a chance from 0 to 1", 坐骑.Item3));
  m_资源.坐骑字典.add(索引, std::move(坐骑));
}

void 表格加载::坐骑表完成() const {
  if (m_资源.坐骑字典.size() == 0) 失败("xml/坐骑", "no mount: a new life needs mount 0, the free starting mount");
}

void 表格加载::全部完成() const {
  坐骑表完成();
  // A new life starts on map 0, and the map screen lists the maps by key in order.
  if (m_资源.地图字典.size() == 0) 失败("xml/地图", "no map: a new life starts on map 0");
  for (int32_t i = 0; i < m_资源.地图字典.size(); ++i)
    if (!m_资源.地图字典.contains(i))
      失败("xml/地图", base::format("no map 索引 {0}: the keys run 0, 1, 2, ... without a gap", i));
  // A monster draw that no species fits meets monster 0.
  if (m_资源.怪物字典.size() == 0) 失败("xml/怪物", "no monster");
  if (!m_资源.怪物字典.contains(0)) 失败("xml/怪物", "no monster 索引 0, the one met when no other fits");
  // A life climbs from realm 0 to realm 90, one at a time.
  for (int32_t i = 0; i <= 最高境界; ++i)
    if (!m_资源.修为字典.contains(i)) 失败("xml/修为", base::format("no realm 索引 {0}: realms 0 to {1} are all needed", i, 最高境界));
  // Cards deal items, and the bot and the screens look them up: an empty table is refused here
  // rather than at the first card.
  if (m_资源.道具索引字典.size() == 0) 失败("xml/道具", "no item");
}
