#include "engine/sdl/WidgetRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/sdl/SoftwareBlitter.h"
#include "engine/text/Contrast.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Preparing.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

TextColor text_color(Color c) {
  auto channel = [](float v) -> uint8_t {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
  };
  return TextColor{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// How far an object's space is stretched on screen along its own axes.
Vec2 scale_of(const Transform2D& t) { return {std::hypot(t.a, t.b), std::hypot(t.c, t.d)}; }

float horizontal_factor(HorizontalAlign a) {
  return a == HorizontalAlign::Left ? 0.0f : a == HorizontalAlign::Center ? 0.5f : 1.0f;
}

}  // namespace

WidgetRenderer::WidgetRenderer(SDL_Renderer* renderer, FontLibrary& fonts, TextLayoutCache& layouts,
                               AssetStore* assets, ProblemSink problems)
    : m_painter(renderer),
      m_fonts(fonts),
      m_layouts(layouts),
      m_assets(assets),
      m_problems(problems),
      m_images(renderer, problems),
      m_texts(renderer, fonts) {}

void WidgetRenderer::render(const World& world, const Letterbox& letterbox) {
  draw_frame(world, letterbox, false);
  m_shown_known = false;  // drawn for someone else's target too (a screenshot)
}

bool WidgetRenderer::render_if_changed(const World& world, const Letterbox& letterbox) {
  if (m_shown_known && m_compare_first) {
    draw_frame(world, letterbox, true);
    // A subtree being prepared changes nothing on screen, but its preparing is done in drawn frames.
    if (m_painter.fingerprint() == m_shown_fingerprint && !m_preparing_seen) return false;
  }
  draw_frame(world, letterbox, false);
  const uint64_t drawn = m_painter.fingerprint();
  // While every frame changes (an animation), comparing first would only add a walk: frames
  // are drawn straight away until one turns out like the one before it.
  m_compare_first = m_shown_known && drawn == m_shown_fingerprint;
  m_shown_fingerprint = drawn;
  m_shown_known = true;
  return true;
}

void WidgetRenderer::draw_frame(const World& world, const Letterbox& letterbox, bool fingerprint_only) {
  m_prepare_roots.clear();
  m_may_prepare = !fingerprint_only;
  m_prepare_worked = false;
  m_prepare_left = false;
  m_prepare_began = 0;
  draw_walk(world, letterbox, fingerprint_only);
  if (fingerprint_only) return;
  if (m_painter.cover_missed()) {
    // What was left out under last frame's opaque picture was needed (a screen closed or came):
    // the frame again, from under its own last opaque picture over everything, found by a pass
    // that draws nothing; whole if even that misses.
    m_painter.stop_hiding();
    m_may_prepare = false;  // done once a frame
    m_painter.set_scanning_covers(true);
    draw_walk(world, letterbox, true);
    m_painter.set_scanning_covers(false);
    m_painter.hide_below_scanned_cover();
    draw_walk(world, letterbox, false);
    if (m_painter.cover_missed()) {
      m_painter.stop_hiding();
      draw_walk(world, letterbox, false);
    }
  }
  // Everything held back shows together, once one frame's pass left nothing to make in any of it.
  if (!m_prepare_left)
    for (const Preparing* root : m_prepare_roots) root->mark_ready();
  m_painter.end_frame_covers();
  // The caches count frames drawn: a frame only compared leaves them as they are.
  m_images.end_frame();
  m_texts.end_frame();
  m_painter.end_frame();
}

void WidgetRenderer::draw_walk(const World& world, const Letterbox& letterbox, bool fingerprint_only) {
  SDL_Renderer* renderer = m_painter.renderer();
  m_stats = {};
  m_preparing_seen = false;
  m_caret_shown_before = m_caret.shown;
  m_caret = {};
  m_painter.set_fingerprint_only(fingerprint_only);
  m_painter.begin(letterbox);
  // Nothing to clear when an opaque picture will cover everything.
  if (!fingerprint_only && !m_painter.hiding()) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  m_editing = nullptr;
  m_walker.walk(world, [this, &world](const WalkNode& node) {
    draw_node(world, node);
    return true;
  });
  m_painter.set_clip(nullptr);
  m_painter.set_fingerprint_only(false);
}

void WidgetRenderer::draw_node(const World& world, const WalkNode& node) {
  const SceneObject& object = *node.object;
  m_painter.set_clip(node.clipped ? &node.clip : nullptr);
  if (node.clipped) ++m_stats.clipped;
  if (node.groups.preparing) {
    prepare_node(node);
    return;
  }
  const float alpha = node.groups.alpha;
  for (Widget* widget : WidgetRange(object)) {
    if (!widget->enabled()) continue;
    if (auto* graphic = widget_cast<Graphic>(widget)) {
      if (auto* image = dynamic_cast<const Image*>(graphic)) {
        draw_image(*image, node.placement, alpha, false);
      } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
        draw_text(*text, node.placement, alpha, false);
        // The focused field's caret stands in the text that shows what is typed.
        if (m_editing && m_editing->text_component_object() == object.ref()) draw_caret(*m_editing, *text, node, alpha);
      }
    } else if (auto* field = dynamic_cast<const InputField*>(widget); field && field->focused()) {
      m_editing = field;
    }
  }
}

uint64_t WidgetRenderer::work_done() const {
  const SoftwareBlitter* blitter = m_painter.blitter();
  return m_texts.rasterisations() + m_images.rasterisations() + m_layouts.misses() +
         (blitter ? blitter->plans_made() : 0);
}

void WidgetRenderer::prepare_node(const WalkNode& node) {
  m_preparing_seen = true;
  const SceneObject& object = *node.object;
  for (Widget* widget : WidgetRange(object)) {
    if (widget->has_role(kRolePreparing) && widget->enabled())
      m_prepare_roots.push_back(static_cast<const Preparing*>(widget));
  }
  if (!m_may_prepare) return;
  for (Widget* widget : WidgetRange(object)) {
    if (!widget->enabled()) continue;
    auto* graphic = widget_cast<Graphic>(widget);
    if (!graphic) continue;
    // The frame's share: until something has been made, then while time is left.
    if (m_prepare_worked && static_cast<double>(SDL_GetPerformanceCounter() - m_prepare_began) >
                                m_prepare_budget * static_cast<double>(SDL_GetPerformanceFrequency())) {
      m_prepare_left = true;
      return;
    }
    if (!m_prepare_began) m_prepare_began = SDL_GetPerformanceCounter();
    const uint64_t work_before = work_done();
    bool made = true;
    if (auto* image = dynamic_cast<const Image*>(graphic)) {
      made = draw_image(*image, node.placement, node.groups.alpha, true);
    } else if (auto* text = dynamic_cast<const Text*>(graphic)) {
      made = draw_text(*text, node.placement, node.groups.alpha, true);
    }
    if (work_done() != work_before) m_prepare_worked = true;
    if (!made) m_prepare_left = true;
  }
}

void WidgetRenderer::draw_caret(const InputField& field, const Text& text, const WalkNode& node, float alpha) {
  const Placement& placement = node.placement;
  const TextLayout& layout = text.layout(m_layouts);
  const std::string& shown = field.display_text();
  const size_t caret = std::min(field.display_caret_byte(), shown.size());
  const size_t composing = std::min(field.composition().size(), caret);
  const CaretPlace at_caret = caret_place(layout, text, shown, caret);
  m_caret = CaretRect{true, placement.to_screen.apply({placement.rect.x + at_caret.x,
                                                       placement.rect.y + placement.rect.height - at_caret.top - at_caret.height}),
                      at_caret.height};
  Color color = text.display_color();
  color.a *= alpha;
  const Rect& box = placement.rect;
  const float top = box.y + box.height;
  if (composing > 0) {
    // The text being composed is underlined from where it starts to the caret.
    const CaretPlace start = caret_place(layout, text, shown, caret - composing);
    if (start.top == at_caret.top && at_caret.x > start.x)
      m_painter.fill(Rect{box.x + start.x, top - at_caret.top - at_caret.height, at_caret.x - start.x,
                          std::max(2.0f, at_caret.height * 0.06f)},
                     placement.to_screen, color);
  }
  if (field.has_selection() && composing == 0) {
    // The selection is shaded, so that the player sees what the next key replaces. A selection
    // over several lines shades the line it starts on.
    const CaretPlace from = caret_place(layout, text, shown, std::min(field.selection_start(), shown.size()));
    const CaretPlace to = caret_place(layout, text, shown, std::min(field.selection_end(), shown.size()));
    const float right = to.top == from.top ? to.x : box.width;
    if (right > from.x)
      m_painter.fill(Rect{box.x + from.x, top - from.top - from.height, right - from.x, from.height}, placement.to_screen,
                     Color{0.35f, 0.55f, 1.0f, 0.4f * alpha});
  }
  // The caret blinks: half a second shown, half hidden, shown again when editing starts and at
  // every change.
  if (!m_caret_shown_before || field.id() != m_caret_owner || field.display_text() != m_caret_text ||
      caret != m_caret_byte) {
    m_caret_owner = field.id();
    m_caret_text.assign(field.display_text());
    m_caret_byte = caret;
    m_caret_since = SDL_GetTicks64();
  }
  if ((SDL_GetTicks64() - m_caret_since) % 1000 >= 500) return;
  const float width = std::max(2.0f, static_cast<float>(text.font_size()) * 0.06f);
  m_painter.fill(Rect{box.x + at_caret.x - width / 2, top - at_caret.top - at_caret.height, width, at_caret.height},
                 placement.to_screen, color);
}

WidgetRenderer::CaretPlace WidgetRenderer::caret_place(const TextLayout& layout, const Text& text,
                                                       std::string_view shown, size_t byte) {
  // Characters before the caret, not counting line breaks: the layout's runs hold the shown
  // text without them, in order (the field's text has no markup).
  size_t before = 0;
  for (size_t at = 0; at < byte && at < shown.size();) {
    const Utf8Char c = decode_utf8(shown, at);
    if (c.code_point != U'\n') ++before;
    at += c.length;
  }
  const TextRun* last = nullptr;
  for (const TextRun& run : layout.runs) {
    const std::string_view run_text = layout.run_text(run);
    size_t count = 0;
    for (size_t at = 0; at < run_text.size(); at += decode_utf8(run_text, at).length) ++count;
    if (before < count || (before == count && &run == &layout.runs.back())) {
      size_t prefix = 0;
      for (size_t i = 0; i < before; ++i) prefix += decode_utf8(run_text, prefix).length;
      const int width = prefix == 0 ? 0 : m_fonts.width(run.font, run_text.substr(0, prefix));
      return {static_cast<float>(run.x + width), static_cast<float>(run.y), static_cast<float>(run.height)};
    }
    before -= count;
    last = &run;
  }
  if (last) return {static_cast<float>(last->x + last->width), static_cast<float>(last->y), static_cast<float>(last->height)};
  // Nothing shown yet: the caret stands where the first character would.
  const float height = static_cast<float>(m_fonts.metrics(FontKey{text.style().family, text.style().weight,
                                                                  static_cast<int16_t>(clamp_font_size(text.font_size()))})
                                              .height);
  float x = 0, y = 0;
  if (!layout.lines.empty()) {
    x = static_cast<float>(layout.lines[0].x);
    y = static_cast<float>(layout.lines[0].y);
  }
  return {x, y, height};
}

const ImageAsset* WidgetRenderer::sprite_of(const Image& image) {
  if (image.sprite()) return image.sprite().get();
  const std::string& path = image.sprite_path();
  if (path.empty() || !m_assets) return nullptr;
  auto it = m_sprites_by_path.find(std::string_view(path));
  if (it == m_sprites_by_path.end()) {
    std::shared_ptr<const ImageAsset> asset;
    try {
      asset = m_assets->load_as<ImageAsset>(path);
    } catch (const std::exception& e) {
      if (m_problems) m_problems(e.what());
    }
    if (!asset && m_problems) m_problems("no picture at \"" + path + "\"");
    it = m_sprites_by_path.emplace(path, std::move(asset)).first;
  }
  return it->second.get();
}

bool WidgetRenderer::draw_image(const Image& image, const Placement& placement, float alpha, bool prepare_only) {
  Color color = image.display_color();
  color.a *= alpha;
  if (!(color.a > 0)) return true;
  const ImageRegion region = image.region(placement.rect);
  if (!(region.rect.width > 0) || !(region.rect.height > 0)) return true;
  if (!prepare_only) ++m_stats.images;
  if (image.sprite() || !image.sprite_path().empty()) {
    const ImageAsset* sprite = sprite_of(image);
    if (!sprite) return true;
    // The raster covers the whole picture at the size it has on the output, even when only a
    // part of it is shown, so a filling bar keeps one raster.
    const Vec2 stretch = scale_of(placement.to_screen);
    float whole_w = placement.rect.width, whole_h = placement.rect.height;
    const Vec2 native = image.native_size();
    if (image.preserve_aspect() && native.x > 0 && native.y > 0) {
      const float fit = std::min(whole_w / native.x, whole_h / native.y);
      whole_w = native.x * fit;
      whole_h = native.y * fit;
    }
    const float pixels_w = whole_w * stretch.x * m_painter.scale();
    const float pixels_h = whole_h * stretch.y * m_painter.scale();
    // Made ahead without waiting: a picture still being made, or not yet taken in, is asked for
    // again in the next frame.
    if (prepare_only && !m_images.prepare(*sprite, pixels_w, pixels_h)) return false;
    const ImagePicture* picture = m_images.get(*sprite, pixels_w, pixels_h);
    if (!picture) return true;
    const UvRect part{region.u0, region.v0, region.u1, region.v1};
    if (prepare_only) return m_painter.prepare(picture->texture, part, region.rect, placement.to_screen, color);
    m_painter.draw(picture->texture, part, region.rect, placement.to_screen, color);
    return true;
  }
  if (!prepare_only) m_painter.fill(region.rect, placement.to_screen, color);
  return true;
}

namespace {
constexpr float kMaxTextScale = 4.0f;
}  // namespace

bool WidgetRenderer::draw_text(const Text& text, const Placement& placement, float alpha, bool prepare_only) {
  Color color = text.display_color();
  color.a *= alpha;
  if (!(color.a > 0) || text.text().empty()) return true;
  const TextLayout& layout = text.layout(m_layouts);
  if (layout.runs.empty()) return true;
  const TextColor fill = text_color(color);
  const Outline* outline = text.outline();
  const TextColor outline_color = outline ? text_color(outline->color()) : TextColor{0, 0, 0, 255};
  const std::optional<TextColor> light_outline =
      outline && outline->light_color() ? std::optional(text_color(*outline->light_color())) : std::nullopt;
  // A text scaled in the tree (a card's name drawn half as large again) is rasterised at the
  // size it shows, so its glyphs and their edge stay sharp instead of being stretched; beyond
  // kMaxTextScale it is stretched after all, which keeps an absurd scale from asking for an
  // absurd picture.
  const float own_scale = std::sqrt(std::abs(placement.to_screen.determinant()));
  const float scale = m_painter.scale() * std::min(own_scale, kMaxTextScale);
  if (!(scale > 0)) return true;
  bool made = true;
  const float align = horizontal_factor(text.style().horizontal);
  const Rect& box = placement.rect;
  const float top = box.y + box.height;
  for (const TextRun& run : layout.runs) {
    const TextColor edge =
        light_outline ? contrasting_edge(run.color.value_or(fill), outline_color, *light_outline) : outline_color;
    const TextPicture* picture = m_texts.get(layout, run, fill, edge, scale);
    if (!picture) continue;
    // The picture was made at the output's scale, so in design units it is its pixels over the
    // scale; its glyph box may be a pixel wider or narrower than the layout measured at the
    // design size, and the difference goes where the alignment says.
    const float width = static_cast<float>(picture->width) / scale;
    const float height = static_cast<float>(picture->height) / scale;
    const float fill_width = static_cast<float>(picture->width - 2 * picture->outline) / scale;
    const float fill_height = static_cast<float>(picture->height - 2 * picture->outline) / scale;
    const float dx = (static_cast<float>(run.width) - fill_width) * align;
    const float dy = (static_cast<float>(run.height) - fill_height) * 0.5f;
    const float left = box.x + static_cast<float>(run.x) + dx - static_cast<float>(picture->outline) / scale;
    const float run_top = top - static_cast<float>(run.y) - dy + static_cast<float>(picture->outline) / scale;
    Color tint{1, 1, 1, color.a};
    if (run.color) tint.a *= static_cast<float>(run.color->a) / 255.0f;
    const Rect drawn{left, run_top - height, width, height};
    if (prepare_only) {
      made = m_painter.prepare(picture->texture, kWholePicture, drawn, placement.to_screen, tint) && made;
      continue;
    }
    m_painter.draw(picture->texture, kWholePicture, drawn, placement.to_screen, tint);
    ++m_stats.texts;
  }
  return made;
}

}  // namespace engine
