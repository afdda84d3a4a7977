// A viewport onto a larger content rectangle that the player drags or scrolls with the wheel.
// The content (`content`, usually the child of the viewport that a layout group fills) moves
// by its anchored position; clamped movement keeps it from leaving a gap at either end, and
// content smaller than the viewport stays put at the side its pivot names. The normalised
// position is (0, 0) at the left and bottom ends and (1, 1) at the right and top. The viewport
// (`viewport`, the scroll view's own object unless named) clips what it shows: it is given a
// RectMask if it has none. The layout pass re-clamps the content after every layout, so a
// list that shrank never shows a gap.
//
//   list->set_normalized_position({0, 1});   // back to the top
#pragma once

#include <string>

#include "engine/ui/Interactive.h"
#include "engine/ui/Listeners.h"

namespace engine {

enum class ScrollMovement : uint8_t { Clamped, Unrestricted };

class ScrollView final : public Interactive {
 public:
  static constexpr uint32_t kRole = kRoleScrollView;
  using RoleClass = ScrollView;

  ScrollView() : Interactive(kRoleScrollView) {}
  std::string_view kind() const override { return "ScrollView"; }
  // content, viewport (paths), horizontal, vertical, movement (clamped or unrestricted),
  // scroll_sensitivity (design pixels per wheel step).
  bool set_property(std::string_view name, std::string_view value) override;

  ObjectRef content() const { return m_content; }
  void set_content(ObjectRef content) { m_content = content; }
  ObjectRef viewport() const { return m_viewport ? m_viewport : object_ref(); }
  void set_viewport(ObjectRef viewport);

  bool horizontal() const { return m_horizontal; }
  void set_horizontal(bool on) { m_horizontal = on; }
  bool vertical() const { return m_vertical; }
  void set_vertical(bool on) { m_vertical = on; }
  ScrollMovement movement() const { return m_movement; }
  void set_movement(ScrollMovement movement) { m_movement = movement; }
  float scroll_sensitivity() const { return m_sensitivity; }
  void set_scroll_sensitivity(float pixels) { m_sensitivity = pixels; }

  Vec2 normalized_position() const;
  // Moves the content so that the position reads `position` (clamped into [0, 1] when the
  // movement is clamped); listeners hear the new position when it moved.
  void set_normalized_position(Vec2 position);

  // The viewport on screen: the renderer cuts the content's drawing here.
  Rect clip_rect() const;
  bool dragging() const { return m_dragging; }

  // Wheel steps: y > 0 is away from the player, which shows what lies above.
  void scroll(Vec2 steps);
  // Moves the content back inside its limits (clamped movement); the layout pass calls it.
  void clamp_content();

  Listeners<Vec2>& on_value_changed() { return m_on_value_changed; }

  void pointer_down(const PointerEvent& event, PointerInput& input) override;
  void pointer_drag(const PointerEvent& event, PointerInput& input) override;
  void pointer_up(const PointerEvent& event, PointerInput& input) override;
  void pointer_cancel(PointerInput& input) override { m_dragging = false; }
  bool follows_drag() const override { return true; }

 protected:
  void awake() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  // Viewport and content in the viewport's own space; the content grown to the viewport's
  // size around its pivot where it is smaller, as clamping treats it.
  bool bounds(Bounds& view, Bounds& content) const;
  // Moves the content by `delta` (viewport space) along the enabled axes.
  void move_content(Vec2 delta);
  // How far the content must move (viewport space) to leave no gap.
  Vec2 clamp_offset(const Bounds& view, const Bounds& content) const;
  void moved(Vec2 before);

  ObjectRef m_content;
  ObjectRef m_viewport;
  std::string m_content_path;
  std::string m_viewport_path;
  bool m_horizontal = false;
  bool m_vertical = true;
  ScrollMovement m_movement = ScrollMovement::Clamped;
  float m_sensitivity = 60;
  bool m_dragging = false;
  Vec2 m_drag_start_pointer;  // viewport space
  Vec2 m_drag_start_content;  // content's anchored position
  Listeners<Vec2> m_on_value_changed;
};

}  // namespace engine
