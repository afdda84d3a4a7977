/*
 * Fills the store in one pass through a single loader object, whose row counters and seen keys
 * last for the whole load, and records any failure before passing it on.
 */
#include "data/资源.h"

#include <exception>

#include "base/Format.h"
#include "data/存档.h"
#include "data/表格加载.h"
#include "engine/runtime/Engine.h"
#include "framework/方法.h"

void 资源::初始化() {
  // Reset first, so a repeated call that fails cannot leave 可以开始 true from an earlier success.
  m_已加载 = false;
  m_加载错误.clear();
  try {
    玩家存档 = 存档::单例().读取数据存档();
    表格加载 加载(*this);
    方法& 工具 = 方法::单例();
    工具.读取xml("地图", [&](pugi::xml_node 行) { 加载.地图行(行); });
    工具.读取xml("怪物", [&](pugi::xml_node 行) { 加载.怪物行(行); });
    工具.读取xml("修为", [&](pugi::xml_node 行) { 加载.修为行(行); });
    工具.读取xml("道具", [&](pugi::xml_node 行) { 加载.道具种类(行); });
    工具.读取xml("坐骑", [&](pugi::xml_node 行) { 加载.坐骑行(行); });
    // Runs last: a gap in the keys shows only once a table is complete.
    加载.全部完成();
  } catch (const std::exception& e) {
    m_加载错误 = e.what();
    throw;
  } catch (...) {
    m_加载错误 = "the data store stopped loading on an unknown error";
    throw;
  }
  m_已加载 = true;
  if (engine::Engine::has_current())
    engine::Engine::current().log().info(base::format(
        "data store: {0} lives; {1} maps, {2} monsters, {3} realms, {4} items in {5} kinds, {6} mounts",
        玩家存档->存档字典->size(), 地图字典.size(), 怪物字典.size(), 修为字典.size(), 道具索引字典.size(),
        道具字典.size(), 坐骑字典.size()));
}
