// The layout step of the frame: runs after end-of-frame destruction, before drawing, over every
// active object. Along x and then along y (a text's height depends on its width), it first
// goes up the tree, children before parents, letting layout groups sum what their children
// need and size fitters apply it; then down the tree, parents before children, letting groups
// place their children in the room they now have. Afterwards scroll views re-clamp their
// content and selectables refresh the disabled look their canvas groups call for. Texts are
// measured through the text layout cache; without one they ask for no size. The pass keeps its
// lists between frames: a steady frame allocates nothing.
//
//   engine::LayoutPass layout(&text_layouts);
//   engine.set_layout_pass([&layout](engine::World& w) { layout.run(w); });
//   layout.run(*world.get(panel));     // a subtree at once, for code that reads sizes now
#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/LayoutContext.h"

namespace engine {

class ContentSizeFitter;
class LayoutGroup;
class ScrollView;
class TextLayoutCache;

class LayoutPass {
 public:
  explicit LayoutPass(TextLayoutCache* text = nullptr) : m_context(text) {}

  void set_text_cache(TextLayoutCache* text) { m_context.set_text(text); }
  LayoutContext& context() { return m_context; }

  // Every active object of the world.
  void run(World& world);
  // One active subtree; the groups above it are left alone.
  void run(SceneObject& root);

 private:
  struct Pending {
    ObjectRef ref;
    bool interactable;  // what the canvas groups above allow
  };
  struct Entry {
    SceneObject* object;
    LayoutGroup* group;
    ContentSizeFitter* fitter;
  };

  void collect(const World& world);
  void solve();

  LayoutContext m_context;
  std::vector<Pending> m_stack;
  std::vector<Entry> m_entries;
  std::vector<ScrollView*> m_scroll_views;
};

}  // namespace engine
