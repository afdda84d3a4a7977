/*
 * Fills a list with one row per non-null map of the player's table and keeps the marker on the row
 * of the player's current map. The start pass builds the rows and remembers the marked one; each
 * row's click then leads to 选择地图, which writes the choice into the shared player record and moves
 * the marker.
 */
#include "screens/地图面板.h"

#include "base/Error.h"
#include "base/Format.h"
#include "data/资源.h"
#include "engine/ui/Button.h"
#include "engine/ui/Placement.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/方法.h"
#include "rules/必有.h"

namespace {

// The marked row reads in gold, the others in white, so the marker is seen before it is read.
const engine::Color 选中颜色 = engine::Color::rgba8(0xff, 0xd7, 0x6a);
const engine::Color 普通颜色 = engine::Color::rgba8(0xff, 0xff, 0xff);

void 标记(engine::Text& 文字, const std::string& 名称, bool 选中) {
  文字.set_text(选中 ? 名称 + std::string(地图面板::选中) : 名称);
  文字.set_color(选中 ? 选中颜色 : 普通颜色);
}

// Compares by index, so two separate objects with one index count as the same map. A null matches
// nothing: without a current map no row starts marked, and the first tap is still accepted.
bool 同一张(const std::shared_ptr<地图>& a, const std::shared_ptr<地图>& b) { return a && b && a->索引 == b->索引; }

}  // namespace

void 地图面板::start() {
  set_wants_update(false);
  wj = 资源::单例().玩家;
  if (!wj) throw base::DataError("地图面板 opened without a current player");
  engine::ObjectRef 列表 = 获取对象("地图列表").g;
  方法::单例().清理(列表, 0);
  for (const auto& [索引, 图] : 必有(wj->地图字典, "玩家.地图字典")) {
    if (!图) continue;
    engine::ObjectRef 行引用 = 方法::单例().加载<engine::SceneObject>(行路径);
    engine::SceneObject* 行 = world().get(行引用);
    if (!行) throw base::DataError(base::format("{0} is missing", 行路径));
    engine::place_under(*行, 列表);
    auto* 文字 = 行->get_component<engine::Text>();
    auto* 按钮 = 行->get_component<engine::Button>();
    engine::SceneObject* 解锁等级 = 行->find_child("解锁等级");
    if (!文字 || !按钮 || !解锁等级)
      throw base::DataError(base::format("{0} needs a text, a button and a child \"解锁等级\"", 行路径));
    const std::string 名称 = 图->名称.str();
    const bool 是当前 = 同一张(图, wj->地图);
    标记(*文字, 名称, 是当前);
    if (是当前) {
      地图名称 = 名称;
      当前地图 = 文字;
    }
    if (engine::SceneObject* 等级 = 行->find_child("等级"))
      if (auto* 等级文字 = 等级->get_component<engine::Text>()) 等级文字->set_text(base::format("{0}级", 图->参考等级));
    解锁等级->set_active(图->领主字典 && !图->领主字典->empty());
    // The click handler outlives this loop, so it holds references that are checked when used, not
    // raw pointers.
    engine::Ref<地图面板> 自己(this);
    engine::Ref<engine::Text> 行文字(文字);
    按钮->on_click().add([自己, 图 = 图, 行文字] {
      if (地图面板* 面 = 自己.get()) 面->选择地图(图, 行文字);
    });
  }
}

void 地图面板::点击(const std::string& 名称) { UI::单例().关闭(object().name()); }

void 地图面板::选择地图(const std::shared_ptr<地图>& 图, engine::Ref<engine::Text> 文字) {
  if (同一张(图, wj->地图)) return;
  wj->地图 = 图;
  // The old row gets its plain name back from 地图名称, so this must run before both fields are
  // overwritten below.
  if (engine::Text* 旧 = 当前地图.get()) 标记(*旧, 地图名称, false);
  当前地图 = 文字;
  地图名称 = 图->名称.str();
  if (engine::Text* 新 = 文字.get()) 标记(*新, 地图名称, true);
  事件::单例().触发事件(事件目录::更新地图);
}
