// What the layout pass hands to layout groups and size fitters: the text measurement, and the
// sizes each object asks for along an axis, combined from its layout sources (text, image,
// layout group, layout element). Each source may leave a value unset (negative); of the set
// ones the largest wins, except that a LayoutElement's set values override all the others.
// Unset in the end reads as 0. The context keeps its scratch space from frame to frame.
//
//   LayoutSizes s = context.sizes_of(child, 0);     // min, preferred, flexible width
#pragma once

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class TextLayoutCache;

struct LayoutSizes {
  float min = -1;
  float preferred = -1;
  float flexible = -1;  // share of spare room: 0 takes none
};

class LayoutContext {
 public:
  explicit LayoutContext(TextLayoutCache* text = nullptr) : m_text(text) {}

  // Null when no fonts are loaded: texts then ask for no size.
  TextLayoutCache* text() const { return m_text; }
  void set_text(TextLayoutCache* text) { m_text = text; }

  // The sizes an object asks for along an axis (0: x, 1: y), every value resolved (>= 0) and
  // preferred at least min.
  LayoutSizes sizes_of(const SceneObject& object, int axis);
  // Whether a LayoutElement takes the object out of its parent's layout.
  static bool ignores_layout(const SceneObject& object);

  // The children a layout group places: active, not ignoring layout, in order. The list is
  // reused by the next call.
  const std::vector<SceneObject*>& layout_children(const SceneObject& parent);

 private:
  TextLayoutCache* m_text;
  std::vector<SceneObject*> m_children;
};

}  // namespace engine
