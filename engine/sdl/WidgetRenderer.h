// Draws the widget tree: every active object of the world, depth first in tree order (later
// siblings on top), from the widgets' own properties — images with their sprite, tint and fill,
// plain rectangles, texts with their outline, input fields with their caret and the text being
// composed — under the canvas groups' alpha and the masks' clipping. Buttons and toggles need
// nothing of their own here: they tint or hide the graphics they drive.
//
// Pictures come from the image and text texture caches, so a steady frame rasterises nothing and
// allocates nothing; a picture is made again only when what it shows changed (a new text, a new
// colour, a new size on the output). The renderer draws onto its SDL renderer's current target;
// the presentation chooses the target and the letterbox. Main thread only.
//
//   WidgetRenderer widgets(sdl_renderer, fonts, layouts, &assets, problems);
//   widgets.render(world, Letterbox::fit(540, 960));
//   SDL_RenderPresent(sdl_renderer);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/ImageCache.h"
#include "engine/sdl/Letterbox.h"
#include "engine/sdl/Painter.h"
#include "engine/sdl/ProblemSink.h"
#include "engine/sdl/TextTextureCache.h"
#include "engine/text/TextLayoutCache.h"
#include "engine/ui/Placement.h"
#include "engine/ui/WidgetWalker.h"

struct SDL_Renderer;

namespace engine {

class AssetStore;
class Image;
class InputField;
class Preparing;
class Text;

// Where the focused input field's caret was drawn: its lower end in layout space and its
// height, for the platform's input method to place its candidate window beside it.
struct CaretRect {
  bool shown = false;
  Vec2 bottom;
  float height = 0;
};

// What the renderer counts in a frame, for tests and the benchmark.
struct RenderStats {
  int images = 0;  // pictures and plain rectangles drawn
  int texts = 0;   // text runs drawn
  int clipped = 0; // objects whose masks clipped their children
};

class WidgetRenderer {
 public:
  // The colour around the canvas (the bars) and under everything drawn.
  static constexpr Color kBackground{0, 0, 0, 1};

  // `assets` resolves images named only by path (null: such images draw nothing).
  WidgetRenderer(SDL_Renderer* renderer, FontLibrary& fonts, TextLayoutCache& layouts, AssetStore* assets = nullptr,
                 ProblemSink problems = {});

  // Clears the target and draws the world's scene, then the objects kept across scenes, with
  // the canvas placed by `letterbox`. Ends the frame of the picture caches.
  void render(const World& world, const Letterbox& letterbox);
  // As render(), but only when the frame would differ from the last one this call drew (every
  // copy, fill and clip is compared through the painter's fingerprint first, which costs a walk
  // without drawing; while frames keep changing they are drawn without comparing, and the
  // first one that repeats the frame before turns comparing on again). Returns whether it drew: when not, the target still shows that frame
  // and the caller need not present it. forget_shown_frame() makes the next call draw (the
  // window lost its pixels, or the target was used for something else).
  bool render_if_changed(const World& world, const Letterbox& letterbox);
  void forget_shown_frame() { m_shown_known = false; }

  // The time a frame spends at most making what subtrees held back by Preparing need (beyond
  // the first item, which is always made); in seconds.
  static constexpr double kPrepareBudget = 0.004;
  void set_prepare_budget(double seconds) { m_prepare_budget = seconds; }

  Painter& painter() { return m_painter; }
  ImageCache& images() { return m_images; }
  TextTextureCache& texts() { return m_texts; }
  const RenderStats& stats() const { return m_stats; }
  const CaretRect& caret() const { return m_caret; }

 private:
  // One pass over the tree; with `fingerprint_only` nothing reaches SDL.
  void draw_frame(const World& world, const Letterbox& letterbox, bool fingerprint_only);
  void draw_walk(const World& world, const Letterbox& letterbox, bool fingerprint_only);
  void draw_node(const World& world, const WalkNode& node);
  // An object under a Preparing (engine/ui/Preparing.h): what drawing it needs is made, within
  // the frame's share of time, and nothing is drawn.
  void prepare_node(const WalkNode& node);
  // With `prepare_only`, makes what drawing needs and draws nothing; false when something is
  // left for a later frame.
  bool draw_image(const Image& image, const Placement& placement, float alpha, bool prepare_only);
  bool draw_text(const Text& text, const Placement& placement, float alpha, bool prepare_only);
  const ImageAsset* sprite_of(const Image& image);
  // A caret position in a text's layout: box coordinates, y down from the top.
  struct CaretPlace {
    float x = 0, top = 0, height = 0;
  };
  void draw_caret(const InputField& field, const Text& text, const WalkNode& node, float alpha);
  CaretPlace caret_place(const TextLayout& layout, const Text& text, std::string_view shown, size_t byte);

  Painter m_painter;
  FontLibrary& m_fonts;
  TextLayoutCache& m_layouts;
  AssetStore* m_assets;
  ProblemSink m_problems;
  ImageCache m_images;
  TextTextureCache m_texts;
  WidgetWalker m_walker;
  RenderStats m_stats;
  // The Preparing widgets met in this frame's walks.
  std::vector<const Preparing*> m_prepare_roots;
  bool m_may_prepare = false;    // in the frame's first drawn walk
  bool m_prepare_left = false;   // something held back was not made in this frame's pass
  bool m_preparing_seen = false; // the last walk met a subtree being prepared
  bool m_prepare_worked = false;  // something was made for them in this frame
  uint64_t m_prepare_began = 0;   // SDL's performance counter at the frame's first item
  // What the caches have made so far, all counted together: a change says an item needed work.
  uint64_t work_done() const;
  double m_prepare_budget = kPrepareBudget;
  bool m_shown_known = false;
  bool m_compare_first = true;
  uint64_t m_shown_fingerprint = 0;
  const InputField* m_editing = nullptr;  // the focused field met so far in this frame's walk
  CaretRect m_caret;
  bool m_caret_shown_before = false;  // a caret was drawn in the frame before
  ComponentId m_caret_owner;
  std::string m_caret_text;  // what the caret stood in when it last moved
  size_t m_caret_byte = 0;
  uint64_t m_caret_since = 0;
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
  };
  // Images named only by path, resolved once (null: there is no picture there).
  std::unordered_map<std::string, std::shared_ptr<const ImageAsset>, PathHash, std::equal_to<>> m_sprites_by_path;
};

}  // namespace engine
