// Overrides the sizes a layout group or a size fitter sees for one object, or takes the object
// out of its parent's layout altogether. Values below zero are unset and leave the object's
// own sources (its text, image or group) in charge.
//
//   LayoutElement preferred_height=120 flexible_width=1     (in a template)
#pragma once

#include "engine/ui/LayoutContext.h"
#include "engine/ui/Widget.h"

namespace engine {

class LayoutElement final : public Widget {
 public:
  static constexpr uint32_t kRole = kRoleLayoutElement;
  using RoleClass = LayoutElement;

  LayoutElement() : Widget(kRoleLayoutElement | kRoleLayoutSource) {}
  std::string_view kind() const override { return "LayoutElement"; }
  bool set_property(std::string_view name, std::string_view value) override;

  bool ignore_layout() const { return m_ignore_layout; }
  void set_ignore_layout(bool ignore) { m_ignore_layout = ignore; }
  // Axis 0: width, axis 1: height.
  LayoutSizes sizes(int axis) const { return m_sizes[axis]; }
  void set_min(int axis, float v) { m_sizes[axis].min = v; }
  void set_preferred(int axis, float v) { m_sizes[axis].preferred = v; }
  void set_flexible(int axis, float v) { m_sizes[axis].flexible = v; }

  bool layout_sizes(int axis, LayoutContext&, LayoutSizes& out) override {
    out = m_sizes[axis];
    return true;
  }

 private:
  LayoutSizes m_sizes[2];
  bool m_ignore_layout = false;
};

}  // namespace engine
