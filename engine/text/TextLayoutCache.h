// Layouts by (text, style, box size), so that a steady frame lays out nothing and allocates
// nothing: a hit hashes the text and compares, no more. Widgets and the renderer both ask it
// every frame; only a changed text, style or box costs a layout. The frame loop calls
// end_frame() once a frame, which is the only time entries go away: a reference returned by
// get() stays valid until the next end_frame() or clear().
//
//   const TextLayout& layout = cache.get(label.text(), label.style(), rect.width, rect.height);
//   fitter_width = layout.preferred_width;
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/TextLayout.h"
#include "engine/text/TextLayouter.h"
#include "engine/text/TextStyle.h"

namespace engine {

class TextLayoutCache {
 public:
  // Past `capacity` entries, end_frame() drops those not used in the last two frames.
  explicit TextLayoutCache(TextMeasurer& measurer, size_t capacity = 4096);

  // The layout of `text` in a box of the given size (design pixels, rounded to whole pixels).
  const TextLayout& get(std::string_view text, const TextStyle& style, float box_width,
                        float box_height);

  void end_frame();
  void clear();

  size_t size() const { return m_entries.size(); }
  uint64_t hits() const { return m_hits; }
  uint64_t misses() const { return m_misses; }
  TextMeasurer& measurer() { return m_layouter.measurer(); }

 private:
  struct Entry {
    std::string text;
    TextStyle style;
    int box_width = 0;
    int box_height = 0;
    uint64_t last_used = 0;
    TextLayout layout;
  };

  TextLayouter m_layouter;
  std::unordered_multimap<uint64_t, Entry> m_entries;
  size_t m_capacity;
  uint64_t m_frame = 0;
  uint64_t m_hits = 0;
  uint64_t m_misses = 0;
};

}  // namespace engine
