// A value between a minimum and a maximum, set by a tap on the slider's track (on the release)
// or by dragging along it (once the drag has passed the threshold; the slider keeps the drag
// even inside a scroll view). The track is the parent of its handle, else the parent of its
// fill, else the slider itself. The fill's anchors cover the part up to the value and the
// handle's anchors sit at the value.
// Setting a value that differs from the current one calls the value listeners, from code as
// from the pointer; set_value_without_notify does not.
//
//   volume->set_range(0, 10);
//   volume->on_value_changed().add([](float v) { ... });
//   volume->set_value(5);
#pragma once

#include <string>

#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
 public:
  Slider() = default;
  std::string_view kind() const override { return "Slider"; }
  // min, max, value, whole_numbers, direction (left_to_right, right_to_left, bottom_to_top,
  // top_to_bottom), fill (path of the fill's object), handle (path of the handle's object),
  // and the selectable properties.
  bool set_property(std::string_view name, std::string_view value) override;

  float min_value() const { return m_min; }
  float max_value() const { return m_max; }
  // Sets both ends; the value is clamped into the new range (listeners hear it if it moved).
  void set_range(float min, float max);
  bool whole_numbers() const { return m_whole_numbers; }
  void set_whole_numbers(bool whole);
  SliderDirection direction() const { return m_direction; }
  void set_direction(SliderDirection direction);

  float value() const { return m_value; }
  void set_value(float value) { set(value, Notify::Yes); }
  void set_value_without_notify(float value) { set(value, Notify::No); }
  // The value as a fraction of the range, 0 at the minimum.
  float normalized_value() const;
  void set_normalized_value(float t);

  ObjectRef fill_object() const { return m_fill; }
  void set_fill_object(ObjectRef fill);
  ObjectRef handle_object() const { return m_handle; }
  void set_handle_object(ObjectRef handle);

  Listeners<float>& on_value_changed() { return m_on_value_changed; }

  void pointer_drag(const PointerEvent& event, PointerInput& input) override;
  bool follows_drag() const override { return true; }
  void activate(PointerInput& input, std::optional<Vec2> at) override;

 protected:
  void awake() override;

 private:
  enum class Notify { Yes, No };
  void set(float value, Notify notify);
  float clamped(float value) const;
  void set_from_pointer(Vec2 position);
  void update_visuals();

  float m_min = 0;
  float m_max = 1;
  float m_value = 0;
  bool m_whole_numbers = false;
  SliderDirection m_direction = SliderDirection::LeftToRight;
  ObjectRef m_fill;
  ObjectRef m_handle;
  std::string m_fill_path;
  std::string m_handle_path;
  Listeners<float> m_on_value_changed;
};

}  // namespace engine
