#include "framework/飞行落点.h"

#include <algorithm>
#include <limits>

#include "engine/runtime/Engine.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"

namespace {

// Room left between a label and the text it must not cover, in design pixels.
constexpr float 间隙 = 8.0f;

engine::Rect 文字范围(const engine::SceneObject& o) {
  const auto* 文字 = o.get_component<engine::Text>();
  engine::TextLayoutCache* 排版 = engine::Engine::current().text_layouts();
  if (文字 && 排版) return engine::drawn_rect(*文字, *排版);
  return engine::screen_rect(o);
}

}  // namespace

engine::Rect 飞行标签范围(const engine::SceneObject& 标签) { return 文字范围(标签); }

engine::Vec2 飞行落点(const engine::SceneObject& 标签, engine::Vec2 终点, const engine::SceneObject& 避开) {
  const engine::Vec2 起点 = 标签.rect().anchored_position;
  const engine::SceneObject* 父 = 标签.parent_object();
  const engine::Transform2D 父空间 = 父 ? engine::placement(*父).to_screen : engine::Transform2D{};
  const engine::Vec2 位移 = 父空间.apply_vector(终点 - 起点);
  const engine::Rect 自己 = 文字范围(标签);
  const engine::Rect 文字 = 文字范围(避开);
  // The label's centre must stay outside the text's box grown by half the label and the gap;
  // the line from the start crosses that box's sides at these fractions of the way.
  const float 半宽 = 自己.width / 2 + 间隙, 半高 = 自己.height / 2 + 间隙;
  const engine::Vec2 中心{自己.x + 自己.width / 2, 自己.y + 自己.height / 2};
  const float 低[2] = {文字.x - 半宽, 文字.y - 半高};
  const float 高[2] = {文字.x + 文字.width + 半宽, 文字.y + 文字.height + 半高};
  const float 从[2] = {中心.x, 中心.y};
  const float 走[2] = {位移.x, 位移.y};
  float 进 = -std::numeric_limits<float>::infinity(), 出 = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 2; ++i) {
    if (走[i] == 0.0f) {
      if (从[i] <= 低[i] || 从[i] >= 高[i]) return 终点;  // never level with the text
      continue;
    }
    float a = (低[i] - 从[i]) / 走[i], b = (高[i] - 从[i]) / 走[i];
    if (a > b) std::swap(a, b);
    进 = std::max(进, a);
    出 = std::min(出, b);
  }
  if (进 >= 出 || 进 >= 1.0f || 出 <= 0.0f) return 终点;
  const float 到 = std::max(进, 0.0f);
  return 起点 + (终点 - 起点) * 到;
}

float 飞行透明度(int 步, int 共, int 渐隐) {
  const int 余 = 共 - 1 - 步;
  if (渐隐 <= 0 || 余 >= 渐隐) return 1.0f;
  return std::max(0.0f, static_cast<float>(余) / static_cast<float>(渐隐));
}
