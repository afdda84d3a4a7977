/*
 * Keeps finished text layouts in a hash multimap and lays out only on a miss. get() reduces a
 * request to a normalized style and whole-pixel box, hashes them with the text, and compares the
 * stored fields before reusing an entry. It stamps entries with the current frame number, which
 * end_frame() advances and uses to find stale ones.
 */
#include "engine/text/TextLayoutCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/Numeric.h"

namespace engine {

namespace {

uint64_t mix(uint64_t seed, uint64_t value) {
  return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

uint64_t hash_of(std::string_view text, const TextStyle& style, int width, int height) {
  uint64_t h = std::hash<std::string_view>{}(text);
  h = mix(h, static_cast<uint64_t>(style.family) | static_cast<uint64_t>(style.weight) << 8 |
                 static_cast<uint64_t>(style.horizontal) << 16 |
                 static_cast<uint64_t>(style.vertical) << 24 |
                 static_cast<uint64_t>(style.overflow) << 32 |
                 static_cast<uint64_t>(style.markup) << 40);
  // The casts through uint32_t stop a negative int from sign-extending over the other half of the
  // word.
  h = mix(h, static_cast<uint32_t>(style.size) |
                 static_cast<uint64_t>(static_cast<uint32_t>(style.outline)) << 32);
  h = mix(h, base::float_bits(style.line_spacing));
  h = mix(h, static_cast<uint32_t>(width) | static_cast<uint64_t>(static_cast<uint32_t>(height))
                                                << 32);
  return h;
}

// Box sizes saturate (an infinite width never wraps); not a number reads as zero.
int whole_pixels(float value) {
  constexpr float kLimit = 1 << 24;
  // This must come before the clamp, which lets NaN through to lround, where the result is
  // unspecified.
  if (value != value) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -kLimit, kLimit)));
}

}  // namespace

TextLayoutCache::TextLayoutCache(TextMeasurer& measurer, size_t capacity)
    : m_layouter(measurer), m_capacity(capacity) {
  m_entries.reserve(capacity + capacity / 4);
}

const TextLayout& TextLayoutCache::get(std::string_view text, const TextStyle& requested_style,
                                       float box_width, float box_height) {
  const TextStyle style = normalized(requested_style);
  int width = whole_pixels(box_width);
  int height = whole_pixels(box_height);
  // Where the box cannot move a glyph, its size is left out of the key, so equal labels in
  // boxes of different sizes share one layout.
  if (style.overflow == TextOverflow::Overflow && style.horizontal == HorizontalAlign::Left)
    width = 0;
  if (style.vertical == VerticalAlign::Top) height = 0;

  const uint64_t key = hash_of(text, style, width, height);
  auto [first, last] = m_entries.equal_range(key);
  for (auto it = first; it != last; ++it) {
    Entry& entry = it->second;
    // Different requests can share a hash, so the key alone never decides a hit.
    if (entry.box_width == width && entry.box_height == height && entry.style == style &&
        entry.text == text) {
      entry.last_used = m_frame;
      ++m_hits;
      return entry.layout;
    }
  }

  ++m_misses;
  Entry entry;
  entry.text = std::string(text);
  entry.style = style;
  entry.box_width = width;
  entry.box_height = height;
  entry.last_used = m_frame;
  m_layouter.layout(text, style, width, height, entry.layout);
  // The returned reference survives later insertions, because rehashing an unordered_multimap does
  // not move its elements.
  return m_entries.emplace(key, std::move(entry))->second.layout;
}

void TextLayoutCache::end_frame() {
  ++m_frame;
  if (m_entries.size() <= m_capacity) return;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    // An entry last used in frame 10 goes when m_frame becomes 13, and not before. Adding 2 on the
    // left avoids unsigned wrap-around in the first frames. Recently used entries stay even above
    // capacity.
    if (it->second.last_used + 2 < m_frame)
      it = m_entries.erase(it);
    else
      ++it;
  }
}

void TextLayoutCache::clear() { m_entries.clear(); }

}  // namespace engine
