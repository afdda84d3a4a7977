// Notes that say why a press did nothing, or what just happened, over everything else: one at a
// time (a new one replaces the one showing), on the top UI layer, gone after two seconds.
#include "base/Error.h"
#include "base/Format.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/方法.h"

void 方法::提示(engine::ObjectRef 旁边, std::string 文本, engine::Vec2 位置) {
  engine::World& 世界 = world();
  if (!世界.get(旁边)) return;
  世界.destroy(_提示);
  engine::ObjectRef 标签 = 加载<engine::SceneObject>(提示路径);
  engine::SceneObject* o = 世界.get(标签);
  if (!o) throw base::DataError(base::format("{0} is missing", 提示路径));
  o->set_parent(旁边);
  o->rect().anchored_position = 位置;
  o->rect().scale = {1, 1, 1};
  engine::set_parent_keep_place(*o, UI::单例().层级[UI::层数 - 1]);
  // A button near an edge: the note moves in until all of it is on the canvas, a margin inside.
  constexpr float 边距 = 20;
  const engine::Rect 框 = engine::screen_rect(*o);
  const float 宽 = engine::kCanvasRect.width, 高 = engine::kCanvasRect.height;
  engine::Vec2 移 = {0, 0};
  if (框.x < 边距) 移.x = 边距 - 框.x;
  if (框.x + 框.width > 宽 - 边距) 移.x = 宽 - 边距 - (框.x + 框.width);
  if (框.y < 边距) 移.y = 边距 - 框.y;
  if (框.y + 框.height > 高 - 边距) 移.y = 高 - 边距 - (框.y + 框.height);
  engine::set_world_position(*o, engine::world_position(*o) + 移);
  o->find_child("文本")->get_component<engine::Text>()->set_text(文本);
  _提示 = 标签;
  start_routine(提示消失(标签));
}

engine::Routine 方法::提示消失(engine::ObjectRef 标签) {
  co_await engine::wait_seconds(2.0);
  world().destroy(标签);
}
