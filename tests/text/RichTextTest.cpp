/*
 * Checks the parser that turns text with colour and size tags into a flat list of spans, each with
 * its text, an optional colour and a size. Both test tables run through expect_spans with a base
 * size of 30, so a span outside any size tag must come out as 30. Tags that pair up vanish from
 * the text and style what they enclose; whatever does not form a valid pair must stay visible as
 * written.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/text/RichText.h"

namespace engine {
namespace {

struct Expected {
  std::string text;
  // nullopt is a check of its own: the span must carry no colour, which leaves the choice to the
  // caller's style.
  std::optional<uint32_t> rgb;
  int size;
};

struct Case {
  const char* name;
  std::string input;
  std::vector<Expected> spans;
};

// A failed ASSERT returns from this helper but not from the calling test, so the remaining cases
// still run.
void expect_spans(const std::string& input, const std::vector<Expected>& expected) {
  std::vector<RichSpan> spans;
  parse_rich_text(input, 30, spans);
  // This has to stop the helper on a mismatch, because the loop indexes expected by the span's
  // position.
  ASSERT_EQ(spans.size(), expected.size()) << input;
  for (size_t i = 0; i < spans.size(); ++i) {
    EXPECT_EQ(spans[i].text, expected[i].text) << input << " span " << i;
    EXPECT_EQ(spans[i].size, expected[i].size) << input << " span " << i;
    if (expected[i].rgb) {
      ASSERT_TRUE(spans[i].color.has_value()) << input << " span " << i;
      EXPECT_EQ(*spans[i].color, TextColor::from_rgb(*expected[i].rgb)) << input << " span " << i;
    } else {
      EXPECT_FALSE(spans[i].color.has_value()) << input << " span " << i;
    }
  }
}

TEST(RichText, WellFormedMarkupSetsColourAndSize) {
  // Nested tags restore the outer value when they close, so "a", "b", "c" under sizes 20, 40, 20
  // give three spans. Sizes are clamped to 1 to 512 instead of being refused, and a pair around
  // nothing gives no span at all.
  const std::vector<Case> cases = {
      {"plain", "修炼", {{"修炼", std::nullopt, 30}}},
      {"colour", "<color=#008d92>3级药草</color>", {{"3级药草", 0x008d92, 30}}},
      {"colour then plain",
       "<color=#ff0000>3级</color>药草",
       {{"3级", 0xff0000, 30}, {"药草", std::nullopt, 30}}},
      {"upper-case hex", "<color=#FFD700>金</color>", {{"金", 0xffd700, 30}}},
      {"size nested in colour, line break kept",
       "<color=#00ff00><size=20>战斗力100</size>\n妖兽</color>",
       {{"战斗力100", 0x00ff00, 20}, {"\n妖兽", 0x00ff00, 30}}},
      {"innermost wins",
       "<size=20>a<size=40>b</size>c</size>",
       {{"a", std::nullopt, 20}, {"b", std::nullopt, 40}, {"c", std::nullopt, 20}}},
      {"nested colours",
       "<color=#ff0000>a<color=#0000ff>b</color>c</color>",
       {{"a", 0xff0000, 30}, {"b", 0x0000ff, 30}, {"c", 0xff0000, 30}}},
      {"size clamped",
       "<size=99999>大</size><size=0>小</size>",
       {{"大", std::nullopt, 512}, {"小", std::nullopt, 1}}},
      {"stray angle before a tag",
       "<<color=#ffffff>x</color>",
       {{"<", std::nullopt, 30}, {"x", 0xffffff, 30}}},
      {"empty tag pair", "<color=#ff0000></color>", {}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_spans(c.input, c.spans);
  }
}

TEST(RichText, MalformedOrUnknownMarkupShowsAsText) {
  // An opening tag takes effect only once its closing tag is found. In the crossed case </color>
  // arrives while size is the innermost open tag, so it stays text; </size> then closes the size,
  // and <color=#ff0000> is left without a partner and is shown at 30. Text on both sides of a
  // rejected tag stays in one span.
  const std::vector<Case> cases = {
      {"unknown tag", "<b>粗</b>", {{"<b>粗</b>", std::nullopt, 30}}},
      {"named colour", "<color=red>x</color>", {{"<color=red>x</color>", std::nullopt, 30}}},
      {"short hex", "<color=#12345>x</color>", {{"<color=#12345>x</color>", std::nullopt, 30}}},
      {"bad hex digit",
       "<color=#12345g>x</color>",
       {{"<color=#12345g>x</color>", std::nullopt, 30}}},
      {"size not a number", "<size=abc>x</size>", {{"<size=abc>x</size>", std::nullopt, 30}}},
      {"negative size", "<size=-3>x</size>", {{"<size=-3>x</size>", std::nullopt, 30}}},
      {"never closed", "<color=#ff0000>abc", {{"<color=#ff0000>abc", std::nullopt, 30}}},
      {"stray close", "abc</color>", {{"abc</color>", std::nullopt, 30}}},
      {"no closing bracket", "a <color=#ff0000 b", {{"a <color=#ff0000 b", std::nullopt, 30}}},
      {"comparison", "1 < 2 > 0", {{"1 < 2 > 0", std::nullopt, 30}}},
      {"crossed tags: only the size pairs",
       "<color=#ff0000><size=40>a</color></size>",
       {{"<color=#ff0000>", std::nullopt, 30}, {"a</color>", std::nullopt, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_spans(c.input, c.spans);
  }
}

TEST(RichText, EightDigitColourCarriesAlpha) {
  std::vector<RichSpan> spans;
  parse_rich_text("<color=#ff000080>半</color>", 30, spans);
  ASSERT_EQ(spans.size(), 1u);
  // The first six digits are the colour and the last two the alpha: ff0000 with 80.
  EXPECT_EQ(*spans[0].color, TextColor::from_rgb(0xff0000, 0x80));
}

// A long list of coloured names: every tag takes effect, however many there are.
TEST(RichText, ManyTagsAllTakeEffect) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "<color=#112233>名" + std::to_string(i) + "</color>，";
  std::vector<RichSpan> spans;
  RichTextParser parser;
  parser.parse(text, 30, spans);
  // Each of the 200 entries gives two spans, the coloured name and the plain comma after it. A tag
  // that was not applied would remain as text and be found by its '<'.
  ASSERT_EQ(spans.size(), 400u);
  for (const RichSpan& span : spans) EXPECT_EQ(span.text.find('<'), std::string_view::npos);
}

TEST(RichText, PlainSpansKeepMarkupAsWritten) {
  std::vector<RichSpan> spans;
  // The size limit holds without markup as well: 1000 becomes 512.
  plain_text_spans("<color=#ff0000>x</color>", 1000, spans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, "<color=#ff0000>x</color>");
  EXPECT_EQ(spans[0].size, 512);
}

}  // namespace
}  // namespace engine
