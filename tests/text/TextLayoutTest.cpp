/*
 * Checks text layout with the real system fonts: measuring, wrapping, alignment, extents, mixed
 * sizes and broken input, and then the cache that keeps finished layouts. Expected positions are
 * computed from the library's own widths and metrics instead of fixed pixel numbers, so they hold
 * for whichever version of the face is installed. A layout is filled in place by the layouter and
 * read back as lines that refer to ranges of runs. The cache tests depend on the order of their
 * calls, because hits, misses and size accumulate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TestFonts.h"
#include "engine/text/LineBreak.h"
#include "engine/text/TextLayoutCache.h"
#include "engine/text/TextLayouter.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

using test::line_texts;
using test::system_fonts;

// The other fields keep their defaults, and the tests rely on them: regular weight, left and top
// alignment, wrapping on, no outline.
TextStyle style_of(int size) {
  TextStyle style;
  style.size = size;
  return style;
}

std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text, at);
    out.push_back(c.code_point);
    at += c.length;
  }
  return out;
}

TEST(TextMeasure, WidthsGrowWithTheText) {
  FontLibrary& fonts = system_fonts();
  const FontKey key{FontFamily::CjkSans, FontWeight::Regular, 32};
  int previous = 0;
  // Each string extends the one before it, so every added character, the space and the comma
  // included, must add to the width.
  for (const char* text : {"灵", "灵石", "灵石灵", "灵石灵 a", "灵石灵 ab", "灵石灵 ab，"}) {
    const int width = fonts.width(key, text);
    EXPECT_GT(width, previous) << text;
    previous = width;
  }
  EXPECT_EQ(fonts.width(key, "灵"), 32) << "an ideograph is one em wide";
  EXPECT_GT(fonts.width(FontKey{FontFamily::CjkSans, FontWeight::Regular, 64}, "灵石"),
            fonts.width(key, "灵石"));
  EXPECT_EQ(fonts.width(key, ""), 0);
}

TEST(TextMeasure, FitCountsCharacters) {
  FontLibrary& fonts = system_fonts();
  const FontKey key{FontFamily::CjkSans, FontWeight::Regular, 32};
  const int one = fonts.width(key, "灵");
  // Two ideographs fit in exactly twice the width of one; a single pixel less leaves room for one.
  // The limit is inclusive.
  EXPECT_EQ(fonts.fit(key, "灵石灵石", 2 * one).characters, 2);
  EXPECT_EQ(fonts.fit(key, "灵石灵石", 2 * one).width, 2 * one);
  EXPECT_EQ(fonts.fit(key, "灵石灵石", 2 * one - 1).characters, 1);
  EXPECT_EQ(fonts.fit(key, "灵石灵石", 0).characters, 0) << "zero is not 'no limit'";
  EXPECT_EQ(fonts.fit(key, "灵石灵石", 10000).characters, 4);
}

// Sweep a paragraph full of punctuation through every width: no line may start with a
// closing mark or end with an opening one, every line fits, and nothing is lost.
TEST(TextLayout, WrappingKeepsChinesePunctuationRules) {
  FontLibrary& fonts = system_fonts();
  TextLayouter layouter(fonts);
  // The text holds no spaces or newlines, so no break can drop a character and the joined lines
  // must equal it exactly.
  const std::string text =
      "道友，你已筑基成功！灵石×1200，丹药（上品）三枚。「天劫」将至……是否闭关？"
      "突破需要100%的准备：心境、法宝、功法，缺一不可！";
  const TextStyle style = style_of(30);
  TextLayout layout;
  int checked_lines = 0;
  // From three ems at size 30 up to 900 px in steps of 7, which gives 116 widths and moves the
  // break points through the punctuation.
  for (int width = 90; width <= 900; width += 7) {
    layouter.layout(text, style, width, 2000, layout);
    std::string joined;
    for (const std::string& line : line_texts(layout)) {
      // It must stop the test here, since front() and back() below are not defined on an empty
      // line.
      ASSERT_FALSE(line.empty()) << "width " << width;
      const std::vector<char32_t> chars = code_points(line);
      EXPECT_FALSE(is_closing_punctuation(chars.front())) << "width " << width << ": " << line;
      EXPECT_FALSE(is_opening_punctuation(chars.back())) << "width " << width << ": " << line;
      joined += line;
      ++checked_lines;
    }
    EXPECT_EQ(joined, text) << "width " << width;
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, width) << "width " << width;
  }
  // Guards against a sweep that checks almost nothing, for example if the layouter returned no
  // lines.
  EXPECT_GT(checked_lines, 200);
}

TEST(TextLayout, LongLatinWordIsSplitOnlyWhenWiderThanTheLine) {
  FontLibrary& fonts = system_fonts();
  TextLayouter layouter(fonts);
  const TextStyle style = style_of(30);
  const FontKey key{FontFamily::CjkSans, FontWeight::Regular, 30};
  TextLayout layout;

  // The box is just 10 px wider than the word, so 修仙 and the space cannot share its line. The word
  // has to move down whole, and the space at the break disappears.
  const int word = fonts.width(key, "Immortality");
  layouter.layout("修仙 Immortality", style, word + 10, 500, layout);
  EXPECT_EQ(line_texts(layout), (std::vector<std::string>{"修仙", "Immortality"}));

  // No line of 200 px can hold this word, so it is split; the pieces must fit and join up without
  // loss.
  layouter.layout("Supercalifragilisticexpialidocious", style, 200, 500, layout);
  ASSERT_GT(layout.lines.size(), 1u);
  std::string joined;
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 200);
  for (const std::string& line : line_texts(layout)) joined += line;
  EXPECT_EQ(joined, "Supercalifragilisticexpialidocious");
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheBox) {
  FontLibrary& fonts = system_fonts();
  TextLayouter layouter(fonts);
  const FontKey key{FontFamily::CjkSans, FontWeight::Regular, 32};
  // Box is 300 × 200; w and h are the free-standing size of the text, so centring leaves (300 - w)
  // / 2 on the left and (200 - h) / 2 above.
  const int w = fonts.width(key, "灵石");
  const int h = fonts.metrics(key).line_skip;
  struct Case {
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    int x;
    int y;
  };
  const std::vector<Case> cases = {
      {HorizontalAlign::Left, VerticalAlign::Top, 0, 0},
      {HorizontalAlign::Center, VerticalAlign::Top, (300 - w) / 2, 0},
      {HorizontalAlign::Right, VerticalAlign::Top, 300 - w, 0},
      {HorizontalAlign::Left, VerticalAlign::Middle, 0, (200 - h) / 2},
      {HorizontalAlign::Center, VerticalAlign::Middle, (300 - w) / 2, (200 - h) / 2},
      {HorizontalAlign::Right, VerticalAlign::Bottom, 300 - w, 200 - h},
  };
  for (const Case& c : cases) {
    TextStyle style = style_of(32);
    style.horizontal = c.horizontal;
    style.vertical = c.vertical;
    TextLayout layout;
    layouter.layout("灵石", style, 300, 200, layout);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_EQ(layout.lines[0].x, c.x);
    EXPECT_EQ(layout.lines[0].y, c.y);
    // The line and its single run must agree: the run carries the position that gets drawn, so
    // aligning the line alone would not be enough.
    EXPECT_EQ(layout.runs[0].x, c.x);
    EXPECT_EQ(layout.runs[0].width, w);
  }

  // Lines of different lengths are aligned one by one.
  TextStyle right = style_of(32);
  right.horizontal = HorizontalAlign::Right;
  TextLayout layout;
  layouter.layout("灵石\n灵", right, 300, 200, layout);
  ASSERT_EQ(layout.lines.size(), 2u);
  // Both right edges meet at 300 although the lines differ in length; aligning the block as a
  // whole would leave the shorter one at the left edge of the longer.
  EXPECT_EQ(layout.lines[0].x + layout.lines[0].width, 300);
  EXPECT_EQ(layout.lines[1].x + layout.lines[1].width, 300);
  EXPECT_EQ(layout.lines[1].y, h);
}

TEST(TextLayout, ExtentLineHeightAndOutline) {
  FontLibrary& fonts = system_fonts();
  TextLayouter layouter(fonts);
  const FontKey key{FontFamily::CjkSans, FontWeight::Bold, 42};
  const FontMetrics metrics = fonts.metrics(key);
  TextStyle style = style_of(42);
  style.weight = FontWeight::Bold;
  TextLayout layout;

  layouter.layout("版本 0.1.0\n修仙", style, 1000, 1000, layout);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.height, 2 * metrics.line_skip);
  EXPECT_EQ(layout.width, fonts.width(key, "版本 0.1.0"));
  // Nothing wrapped in this wide box, so the preferred width and the actual width coincide.
  EXPECT_EQ(layout.preferred_width, layout.width);
  EXPECT_EQ(layout.runs[0].font, key);
  EXPECT_EQ(layout.runs[0].height, metrics.height);

  style.line_spacing = 1.5f;
  layouter.layout("一\n二", style, 1000, 1000, layout);
  // Spacing scales the distance between line tops and is rounded to the nearest pixel, not cut
  // off.
  EXPECT_EQ(layout.lines[1].y, static_cast<int>(std::lround(metrics.line_skip * 1.5f)));

  // An outline widens the extent on every side and moves the fill inwards by its width.
  style.line_spacing = 1.0f;
  style.outline = 3;
  layouter.layout("修仙", style, 1000, 1000, layout);
  EXPECT_EQ(layout.outline, 3);
  // An outline of 3 px on both sides adds 6 to the width and, likewise, to the height.
  EXPECT_EQ(layout.width, fonts.width(key, "修仙") + 6);
  EXPECT_EQ(layout.height, metrics.line_skip + 6);
  EXPECT_EQ(layout.runs[0].x, 3);
  EXPECT_EQ(layout.runs[0].y, 3);
  style.horizontal = HorizontalAlign::Right;
  style.vertical = VerticalAlign::Bottom;
  layouter.layout("修仙", style, 1000, 1000, layout);
  // The outline must stay inside the box as well, so right- and bottom-aligned fill ends at 997,
  // leaving 3 px for it.
  EXPECT_EQ(layout.runs[0].x + layout.runs[0].width, 1000 - 3);
  EXPECT_EQ(layout.lines[0].y + layout.lines[0].height, 1000 - 3);
}

// A content-size fitter asks for the preferred width, sets it, and the text must then fit
// on one line at that width.
TEST(TextLayout, PreferredWidthIsTheUnwrappedWidth) {
  FontLibrary& fonts = system_fonts();
  TextLayouter layouter(fonts);
  TextStyle style = style_of(36);
  TextLayout layout;
  const std::string text = "<color=#ffd700>灵石</color>×100，修为+5 <size=20>（小）</size>";
  layouter.layout(text, style, 50, 1000, layout);
  EXPECT_GT(layout.lines.size(), 1u);
  // Read from the layout wrapped at 50 px, which shows that the preferred width does not depend on
  // the box it was measured in. The second layout uses it as the box, so being a single pixel
  // short would wrap the line again.
  const int preferred = layout.preferred_width;
  layouter.layout(text, style, preferred, 1000, layout);
  EXPECT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.width, preferred);
}

TEST(TextLayout, RunsOfMixedSizesShareTheBaseline) {
  FontLibrary& fonts = system_fonts();
  TextLayouter layouter(fonts);
  TextLayout layout;
  layouter.layout("<color=#00ff00><size=20>战斗力100</size>妖兽</color>", style_of(40), 1000, 1000,
                  layout);
  ASSERT_EQ(layout.runs.size(), 2u);
  const TextRun& small = layout.runs[0];
  const TextRun& large = layout.runs[1];
  EXPECT_EQ(small.font.size, 20);
  EXPECT_EQ(large.font.size, 40);
  EXPECT_EQ(small.color, TextColor::from_rgb(0x00ff00));
  // Runs have different ascents, so their tops differ: y plus ascent is what must agree. The
  // larger run also sets the height of the line.
  EXPECT_EQ(small.y + fonts.metrics(small.font).ascent, layout.lines[0].baseline);
  EXPECT_EQ(large.y + fonts.metrics(large.font).ascent, layout.lines[0].baseline);
  EXPECT_EQ(large.x, small.x + small.width);
  EXPECT_EQ(layout.lines[0].height, fonts.metrics(large.font).line_skip);
  // Run texts can go straight to C APIs.
  EXPECT_EQ(layout.run_text(small).data()[layout.run_text(small).size()], '\0');
}

TEST(TextLayout, BrokenInputIsShownNotFatal) {
  FontLibrary& fonts = system_fonts();
  TextLayouter layouter(fonts);
  TextLayout layout;
  // The length is given explicitly for the 8 bytes. The two invalid bytes each become U+FFFD, the
  // tab becomes a space, the carriage return vanishes, and the final newline opens an empty second
  // line.
  layouter.layout(std::string("a\xff\xc0z\tb\r\n", 8), style_of(30), 500, 500, layout);
  ASSERT_EQ(line_texts(layout), (std::vector<std::string>{"a\uFFFD\uFFFDz b", ""}));
  layouter.layout("", style_of(30), 500, 500, layout);
  // Empty text gives no line at all, unlike a trailing newline, which gives an empty one.
  EXPECT_TRUE(layout.lines.empty());
  EXPECT_EQ(layout.width, 0);
  EXPECT_EQ(layout.height, 0);
}

TEST(TextLayoutCache, HitsReturnTheSameLayoutUntilEvicted) {
  TextLayoutCache cache(system_fonts(), 4);
  const TextStyle style = style_of(30);
  const TextLayout& first = cache.get("修炼", style, 300.2f, 100.0f);
  // Hits although the width is 300.0 instead of 300.2 and the text comes from a different string
  // object: the key compares contents, and such a small difference in width does not matter.
  const TextLayout& again = cache.get(std::string("修炼"), style, 300.0f, 50.0f);
  EXPECT_EQ(&first, &again) << "top-aligned: the box height is not part of the key";
  EXPECT_EQ(cache.hits(), 1u);
  EXPECT_EQ(cache.misses(), 1u);

  TextStyle bold = style;
  bold.weight = FontWeight::Bold;
  EXPECT_NE(&cache.get("修炼", bold, 300.0f, 100.0f), &first);
  EXPECT_NE(&cache.get("修炼", style, 200.0f, 100.0f), &first) << "the width wraps";
  // The misses are the first request, the bold one and the 200 px one.
  EXPECT_EQ(cache.misses(), 3u);

  // Over capacity, entries unused for two frames go; entries in use stay.
  for (int i = 0; i < 6; ++i) cache.get("条目" + std::to_string(i), style, 300.0f, 100.0f);
  // Three earlier layouts plus six new ones: get does not evict, so the cache may exceed its limit
  // of 4 within a frame.
  EXPECT_EQ(cache.size(), 9u);
  for (int frame = 0; frame < 3; ++frame) {
    cache.get("修炼", style, 300.0f, 100.0f);
    cache.end_frame();
  }
  // The nine entries shrink to one, below the limit of 4: once over capacity, everything that has
  // gone stale is dropped, and 修炼 stays because it was requested in each frame.
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(line_texts(cache.get("修炼", style, 300.0f, 100.0f)),
            (std::vector<std::string>{"修炼"}));
}

// Styles come from templates: a spacing that is not a number must still hit the cache, or
// the cache would grow by one layout a frame.
TEST(TextLayoutCache, OddStylesStillHit) {
  TextLayoutCache cache(system_fonts());
  TextStyle style = style_of(30);
  // NaN never compares equal to itself, so a key that compared this field with plain == would miss
  // on each request.
  style.line_spacing = std::numeric_limits<float>::quiet_NaN();
  style.outline = 1 << 30;
  // Converting an infinite float, or one as large as 1e30, to int is undefined in C++, so such
  // boxes test the bounds on both dimensions.
  const float huge = std::numeric_limits<float>::infinity();
  const TextLayout& first = cache.get("修炼", style, huge, 1e30f);
  EXPECT_EQ(&cache.get("修炼", style, huge, 1e30f), &first);
  EXPECT_EQ(cache.misses(), 1u);
  // The outline of 1 << 30 is cut to the limit, so the extent cannot overflow.
  EXPECT_EQ(first.outline, kMaxOutline);
  EXPECT_EQ(first.lines.size(), 1u);
}

}  // namespace
}  // namespace engine
