// A label: a string with its font, size, weight, alignment, colour, rich-text markup
// (<color=#rrggbb>, <size=N>), line spacing and wrapping. The widget holds what to show; the
// glyphs are placed by the text layout (engine/text), which the layout pass asks for preferred
// sizes and the renderer for the lines, so a label measures the same headless as in the
// window. An Outline on the same object widens the label by its distance on every side.
//
//   auto* label = object.add_component<engine::Text>();
//   label->set_text("灵石×100");
//   label->set_font_size(42);
//   label->set_alignment(engine::Alignment::Center);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/TextLayout.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetProperties.h"

namespace engine {

class Outline;
class TextLayoutCache;

class Text final : public Graphic {
 public:
  Text() : Graphic(kRoleLayoutSource) {}
  std::string_view kind() const override { return "Text"; }
  // text, font, font_size, bold, align, color, rich_text, line_spacing, overflow (wrap or
  // overflow), raycast_target.
  bool set_property(std::string_view name, std::string_view value) override;

  const std::string& text() const { return m_text; }
  void set_text(std::string_view text) { m_text.assign(text.data(), text.size()); }

  // The font asked for by name; every name maps onto one of the shipped families.
  const std::string& font_name() const { return m_font_name; }
  void set_font(std::string_view name);
  int font_size() const { return m_style.size; }
  void set_font_size(int size) { m_style.size = size; }
  bool bold() const { return m_style.weight == FontWeight::Bold; }
  void set_bold(bool bold) { m_style.weight = bold ? FontWeight::Bold : FontWeight::Regular; }
  Alignment alignment() const { return m_alignment; }
  void set_alignment(Alignment alignment);
  bool rich_text() const { return m_style.markup == TextMarkup::Rich; }
  void set_rich_text(bool rich) { m_style.markup = rich ? TextMarkup::Rich : TextMarkup::Plain; }
  float line_spacing() const { return m_style.line_spacing; }
  void set_line_spacing(float spacing) { m_style.line_spacing = spacing; }
  TextOverflow overflow() const { return m_style.overflow; }
  void set_overflow(TextOverflow overflow) { m_style.overflow = overflow; }

  // The outline drawn around the glyphs (an Outline component on this object), or null.
  const Outline* outline() const;

  // Everything that decides where the glyphs go, outline included.
  TextStyle style() const;
  // The layout in the rectangle as it is now; valid until the cache's next end_frame().
  const TextLayout& layout(TextLayoutCache& cache) const;
  // Preferred sizes: the widest line unwrapped, and the height of the lines at the current
  // width (wrapping included).
  float preferred_width(TextLayoutCache& cache) const;
  float preferred_height(TextLayoutCache& cache) const;

  bool layout_sizes(int axis, LayoutContext& context, LayoutSizes& out) override;

 protected:
  void awake() override;

 private:
  friend class Outline;

  std::string m_text;
  std::string m_font_name;
  TextStyle m_style;
  Alignment m_alignment = Alignment::TopLeft;
  ComponentId m_outline;
};

// The box the text's lines take on screen (layout space), its outline included: where a label
// really covers something, which is usually much less than its rectangle. Empty (zero size, at
// the rectangle's centre) for a text with nothing to show.
Rect drawn_rect(const Text& text, TextLayoutCache& cache);

// Draws a text a second time, around the glyphs, in another colour: the dark edge that keeps
// a label readable on any background. It belongs to the Text on its object. With a light
// colour as well, each run takes whichever of the two stands apart more from its own fill, so
// a label whose markup mixes bright and deep colours keeps every one of them readable.
class Outline final : public Widget {
 public:
  Outline() : Widget(0) {}
  std::string_view kind() const override { return "Outline"; }
  // color, light_color, distance (pixels; "2" or "2,2", which takes the larger).
  bool set_property(std::string_view name, std::string_view value) override;

  Color color() const { return m_color; }
  void set_color(Color color) { m_color = color; }
  const std::optional<Color>& light_color() const { return m_light_color; }
  void set_light_color(std::optional<Color> color) { m_light_color = color; }
  int distance() const { return m_distance; }
  void set_distance(int pixels) { m_distance = pixels < 0 ? 0 : pixels; }

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  Color m_color{0, 0, 0, 1};
  std::optional<Color> m_light_color;
  int m_distance = 2;
};

}  // namespace engine
