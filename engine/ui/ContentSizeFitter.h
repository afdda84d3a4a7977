// Sizes its own object to what the object's content asks for along each axis: the minimum or
// the preferred size of its text, image or layout group. The pivot stays where it is, so a
// label pivoted at its right edge grows to the left. It runs in the layout pass, after the
// children of its object and before its parent's layout group.
//
//   ContentSizeFitter horizontal=preferred vertical=preferred      (a label that fits its text)
#pragma once

#include "engine/ui/LayoutContext.h"
#include "engine/ui/Widget.h"

namespace engine {

enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Widget {
 public:
  static constexpr uint32_t kRole = kRoleSizeFitter;
  using RoleClass = ContentSizeFitter;

  ContentSizeFitter() : Widget(kRoleSizeFitter) {}
  std::string_view kind() const override { return "ContentSizeFitter"; }
  // horizontal, vertical: unconstrained, min or preferred.
  bool set_property(std::string_view name, std::string_view value) override;

  FitMode fit(int axis) const { return m_fit[axis]; }
  void set_fit(int axis, FitMode mode) { m_fit[axis] = mode; }

  // Applies the fit along one axis (the layout pass calls it).
  void apply(int axis, LayoutContext& context);

 private:
  FitMode m_fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
