// What is drawn: the base of Text and Image. A graphic has the colour the game gives it and
// two factors the toolkit sets on top (a selectable's state tint, a toggle's mark shown or
// hidden), so the game's colour is never overwritten by a button press. A graphic that is a
// raycast target catches presses; one that is not lets them pass to what lies below.
//
//   graphic.set_color(engine::Color::rgba8(255, 215, 0));
//   engine::Color drawn = graphic.display_color();   // × canvas-group alpha when drawing
#pragma once

#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {

class Graphic : public Widget {
 public:
  static constexpr uint32_t kRole = kRoleGraphic;
  using RoleClass = Graphic;

  Color color() const { return m_color; }
  void set_color(Color color) { m_color = color; }

  bool raycast_target() const { return m_raycast_target; }
  void set_raycast_target(bool target) { m_raycast_target = target; }

  // Set by selectables (their colour transition) and toggles (their mark).
  Color tint() const { return m_tint; }
  void set_tint(Color tint) { m_tint = tint; }
  bool shown() const { return m_shown; }
  void set_shown(bool shown) { m_shown = shown; }

  // The colour to draw with, before canvas groups: colour × tint, transparent when hidden.
  Color display_color() const {
    return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b,
            m_shown ? m_color.a * m_tint.a : 0.0f};
  }

 protected:
  explicit Graphic(uint32_t more_roles) : Widget(kRoleGraphic | more_roles) {}
  // color, raycast_target.
  bool set_graphic_property(std::string_view name, std::string_view value);

 private:
  Color m_color;
  Color m_tint;
  bool m_shown = true;
  bool m_raycast_target = true;
};

}  // namespace engine
