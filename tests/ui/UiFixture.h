// Small helpers for the widget tests: a world, objects placed with one call, and a text
// measurer with fixed advances (every character `size` wide, lines 1.25 × size apart) so that
// preferred sizes are known numbers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/text/TextMeasurer.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Placement.h"

namespace engine::test {

struct RectSpec {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

inline SceneObject& make(World& world, std::string name, ObjectRef parent = {}, RectSpec place = {}) {
  SceneObject& o = *world.get(world.create(std::move(name), parent));
  LayoutRect& r = o.rect();
  r.anchor_min = place.anchor_min;
  r.anchor_max = place.anchor_max;
  r.pivot = place.pivot;
  r.anchored_position = place.position;
  r.size_delta = place.size;
  return o;
}

// A rectangle anchored at its parent's lower left corner, given by its lower left corner.
inline SceneObject& make_at(World& world, std::string name, ObjectRef parent, Rect r) {
  return make(world, std::move(name), parent, {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}});
}

class FixedMeasurer final : public TextMeasurer {
 public:
  FontMetrics metrics(FontKey key) override {
    return FontMetrics{key.size * 4 / 5, key.size / 5, key.size, key.size * 5 / 4};
  }
  int width(FontKey key, std::string_view text) override { return count(text) * key.size; }
  TextFit fit(FontKey key, std::string_view text, int max_width) override {
    TextFit fit;
    for (size_t at = 0; at < text.size();) {
      const Utf8Char c = decode_utf8(text, at);
      if (fit.width + key.size > max_width) break;
      fit.width += key.size;
      ++fit.characters;
      at += c.length;
    }
    return fit;
  }

 private:
  static int count(std::string_view text) {
    int n = 0;
    for (size_t at = 0; at < text.size(); at += decode_utf8(text, at).length) ++n;
    return n;
  }
};

inline void expect_rect_near(Rect actual, Rect expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

inline void expect_near(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace engine::test
