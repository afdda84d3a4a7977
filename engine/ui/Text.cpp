/*
 * Turns a label's string and style into cached glyph layouts, and answers questions of size and
 * screen coverage from them. Measuring goes through layout(), which combines the text, the style
 * with the outline's distance mixed in, and the object's current rectangle. A text and an outline
 * on one object pair up whichever wakes first, through an id that the text holds and the outline
 * clears when destroyed. Template values arrive as strings and are parsed into the same fields the
 * setters write.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/PropertyValues.h"
#include "engine/text/FontAlias.h"
#include "engine/text/TextLayoutCache.h"
#include "engine/ui/LayoutContext.h"
#include "engine/ui/Placement.h"

namespace engine {

void Text::set_font(std::string_view name) {
  m_font_name.assign(name.data(), name.size());
  m_style.family = font_family_for(name);
}

void Text::set_alignment(Alignment alignment) {
  m_alignment = alignment;
  static constexpr HorizontalAlign kHorizontal[3] = {HorizontalAlign::Left, HorizontalAlign::Center,
                                                     HorizontalAlign::Right};
  static constexpr VerticalAlign kVertical[3] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
  // The nine alignments count in reading order, so the remainder by 3 is the column and the
  // quotient the row: Right is 5, giving column 2 (Right) and row 1 (Middle). Reordering the enum
  // would break this.
  const int index = static_cast<int>(alignment);
  m_style.horizontal = kHorizontal[index % 3];
  m_style.vertical = kVertical[index / 3];
}

const Outline* Text::outline() const {
  // The id's generation makes a stale one read as gone, so the cast is to what was stored.
  Component* c = m_outline ? world().get(m_outline) : nullptr;
  // A disabled outline counts as none, so style() gives it no distance, but its id stays stored
  // here and enabling it again brings it back.
  return c && c->enabled() ? static_cast<const Outline*>(c) : nullptr;
}

TextStyle Text::style() const {
  TextStyle style = m_style;
  const Outline* o = outline();
  // Filled in on a copy at each call, so a changed distance or a switched-off outline shows in the
  // next layout without the Outline having to tell the text.
  style.outline = o ? o->distance() : 0;
  return style;
}

const TextLayout& Text::layout(TextLayoutCache& cache) const {
  const Vec2 size = rect_size(object());
  return cache.get(m_text, style(), size.x, size.y);
}

float Text::preferred_width(TextLayoutCache& cache) const {
  return static_cast<float>(layout(cache).preferred_width);
}

float Text::preferred_height(TextLayoutCache& cache) const { return static_cast<float>(layout(cache).height); }

Rect drawn_rect(const Text& text, TextLayoutCache& cache) {
  const Placement place = placement(text.object());
  const Rect& box = place.rect;
  const TextLayout& layout = text.layout(cache);
  float left = 0, right = 0, top = 0, bottom = 0;
  bool any = false;
  for (const TextLine& line : layout.lines) {
    // A line without runs draws nothing, so it must not stretch the bounds.
    if (line.run_count == 0) continue;
    const float l = static_cast<float>(line.x - layout.outline);
    const float r = static_cast<float>(line.x + line.width + layout.outline);
    const float t = static_cast<float>(line.y - layout.outline);
    const float b = static_cast<float>(line.y + line.height + layout.outline);
    // The first line with runs sets the bounds outright; merging it with the initial zeros would
    // pull the box towards the rectangle's top left corner.
    left = any ? std::min(left, l) : l, right = any ? std::max(right, r) : r;
    top = any ? std::min(top, t) : t, bottom = any ? std::max(bottom, b) : b;
    any = true;
  }
  if (!any) {
    const Vec2 centre = place.to_screen.apply({box.x + box.width / 2, box.y + box.height / 2});
    return {centre.x, centre.y, 0, 0};
  }
  // Line boxes run downwards from the rectangle's top edge; the object's own space has y up.
  const float box_top = box.y + box.height;
  // With box.y 100, height 50, top 10 and bottom 30, box_top is 150 and the result starts at y 120
  // with height 20, ending 10 below the top edge.
  return screen_bounds(place, {box.x + left, box_top - bottom, right - left, bottom - top});
}

bool Text::layout_sizes(int axis, LayoutContext& context, LayoutSizes& out) {
  TextLayoutCache* cache = context.text();
  if (!cache) return false;
  out.min = 0;
  // The height comes from lines wrapped at the rectangle's present width, so the width must be
  // settled before axis 1 is asked for.
  out.preferred = axis == 0 ? preferred_width(*cache) : preferred_height(*cache);
  return true;
}

void Text::awake() {
  if (!outline())
    if (Outline* o = find_widget<Outline>(object())) m_outline = o->id();
}

bool Text::set_property(std::string_view name, std::string_view value) {
  if (set_graphic_property(name, value)) return true;
  if (name == "text") {
    set_text(value);
  } else if (name == "font") {
    set_font(value);
  } else if (name == "font_size") {
    const int size = property_int(value);
    // set_font_size() stores what it is given, so the range is enforced only here, for template
    // values.
    if (size < kMinFontSize || size > kMaxFontSize)
      throw base::DataError("expected a font size from 1 to 512, found \"" + std::string(value) + "\"");
    set_font_size(size);
  } else if (name == "bold") {
    set_bold(property_bool(value));
  } else if (name == "align") {
    set_alignment(property_alignment(value));
  } else if (name == "rich_text") {
    set_rich_text(property_bool(value));
  } else if (name == "line_spacing") {
    set_line_spacing(property_float(value));
  } else if (name == "overflow") {
    set_overflow(property_choice<TextOverflow>(value, {{"wrap", TextOverflow::Wrap}, {"overflow", TextOverflow::Overflow}}));
  } else {
    return false;
  }
  return true;
}

bool Outline::set_property(std::string_view name, std::string_view value) {
  if (name == "color") {
    m_color = property_color(value);
    return true;
  }
  if (name == "light_color") {
    m_light_color = property_color(value);
    return true;
  }
  if (name == "distance") {
    float d;
    if (value.find(',') != std::string_view::npos) {
      const Vec2 v = property_vec2(value);
      // The sign is dropped and the larger part wins: "3,-1" gives 3.
      d = std::max(std::abs(v.x), std::abs(v.y));
    } else {
      d = std::abs(property_float(value));
    }
    // Capped while still a float, so a huge value is cut down before it is rounded to an integer.
    set_distance(static_cast<int>(std::lround(std::min(d, static_cast<float>(kMaxOutline)))));
    return true;
  }
  return false;
}

void Outline::awake() {
  // Takes the link only when the text has no enabled outline, so a second Outline does not
  // displace a working one.
  if (Text* text = find_widget<Text>(object()); text && !text->outline()) text->m_outline = id();
}

void Outline::on_destroy() {
  // The text may be linked to another Outline by now; that link has to survive this one's
  // destruction.
  if (Text* text = find_widget<Text>(object()); text && text->m_outline == id()) text->m_outline = {};
}

}  // namespace engine
