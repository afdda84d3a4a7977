/*
 * Checks where lines of mixed Chinese and Latin text may break, first as a rule on two
 * neighbouring characters, then through the layouter. FixedMeasurer replaces real fonts, so line
 * contents can be worked out by hand from the box width. Markup and the overflow mode are covered
 * too, since neither may alter the rules themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFonts.h"
#include "engine/text/LineBreak.h"
#include "engine/text/TextLayouter.h"

namespace engine {
namespace {

using test::FixedMeasurer;
using test::line_texts;

// The order of a pair matters: a break is allowed before × but not between × and the number after
// it, and before an opening bracket but not after it.
TEST(LineBreak, RulesBetweenNeighbours) {
  struct Case {
    char32_t before;
    char32_t after;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {U'好', U'世', true},  {U'好', U'，', false}, {U'好', U'！', false}, {U'好', U'。', false},
      {U'好', U'）', false}, {U'好', U'」', false}, {U'好', U'…', false},  {U'…', U'…', false},
      {U'，', U'世', true},  {U'（', U'好', false}, {U'「', U'好', false}, {U'好', U'（', true},
      {U'」', U'好', true},  {U'—', U'—', false},   {U'说', U'—', true},   {U'a', U'b', false},
      {U'1', U'2', false},   {U'好', U'1', true},   {U'0', U'灵', true},   {U' ', U'a', true},
      {U'a', U' ', false},   {U'a', U',', false},   {U'(', U'a', false},   {U'好', U'％', false},
      {U'石', U'×', true},   {U'×', U'3', false},
  };
  // Code points are printed in hex, since many of these marks look alike in a failure message.
  for (const Case& c : cases)
    EXPECT_EQ(can_break_between(c.before, c.after), c.allowed)
        << "U+" << std::hex << static_cast<uint32_t>(c.before) << " / U+"
        << static_cast<uint32_t>(c.after);
}

// Exact lines with fixed advances: CJK 10 px, everything else 5 px, at size 10.
TEST(LineBreak, WrapsByTheRules) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  // In the comma case five ideographs fill 50 px exactly and the comma may not start a line, so 五
  // moves down with it. In the first number case 获得12345 needs 20 + 25 = 45 px, over 40, so the
  // whole number moves down; at 50 it fits, but 灵 would make 55.
  const std::vector<Case> cases = {
      {"breaks between ideographs", "一二三四五六七", 50, {"一二三四五", "六七"}},
      {"comma pulls the previous ideograph down", "一二三四五，六七", 50, {"一二三四", "五，六七"}},
      {"exclamation pulls too", "一二三四五！！", 50, {"一二三四", "五！！"}},
      {"opening bracket goes down with what follows", "一二三四（五）", 50, {"一二三四", "（五）"}},
      {"Latin words stay whole", "hello world again", 50, {"hello", "world", "again"}},
      {"number stays whole", "获得12345灵石", 40, {"获得", "12345灵", "石"}},
      {"number fits with its ideographs", "获得12345灵石", 50, {"获得12345", "灵石"}},
      {"a word wider than the line is split", "abcdefghijklmnop", 40, {"abcdefgh", "ijklmnop"}},
      {"long word after ideographs starts a new line",
       "你好abcdefghijkl",
       40,
       {"你好", "abcdefgh", "ijkl"}},
      {"a forced split still keeps the comma off the line start",
       "x12345，六",
       30,
       {"x1234", "5，六"}},
      {"spaces at a break are dropped", "aaaa    bbbb", 25, {"aaaa", "bbbb"}},
      {"hard breaks", "一\n\n二", 100, {"一", "", "二"}},
      {"a box too narrow still shows one character per line", "一二", 3, {"一", "二"}},
  };
  FixedMeasurer measurer;
  // One layouter serves all the cases, so anything left over from an earlier text would show up in
  // a later one.
  TextLayouter layouter(measurer);
  TextStyle style;
  style.size = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayout layout;
    layouter.layout(c.text, style, c.width, 100, layout);
    EXPECT_EQ(line_texts(layout), c.lines);
  }
}

TEST(LineBreak, OverflowKeepsLinesWhole) {
  FixedMeasurer measurer;
  TextLayouter layouter(measurer);
  TextStyle style;
  style.size = 10;
  style.overflow = TextOverflow::Overflow;
  TextLayout layout;
  layouter.layout("一二三四五六七\n八", style, 30, 100, layout);
  EXPECT_EQ(line_texts(layout), (std::vector<std::string>{"一二三四五六七", "八"}));
  // The box is 30 wide, yet the line keeps its seven ideographs at 10 px each; the newline still
  // breaks.
  EXPECT_EQ(layout.width, 70);
}

// Markup does not change where lines may break: the rules see through run boundaries.
TEST(LineBreak, RulesApplyAcrossColourRuns) {
  FixedMeasurer measurer;
  TextLayouter layouter(measurer);
  TextStyle style;
  style.size = 10;
  TextLayout layout;
  layouter.layout("一二三四<color=#ff0000>五</color>，六", style, 50, 100, layout);
  EXPECT_EQ(line_texts(layout), (std::vector<std::string>{"一二三四", "五，六"}));
  // 五 would fit on the first line but moves down because of the comma after it, and it keeps its
  // own colour: one coloured run, then one plain run.
  ASSERT_EQ(layout.lines[1].run_count, 2u);
  EXPECT_TRUE(layout.runs[layout.lines[1].first_run].color.has_value());
  // abcdef is one word over three runs, 6 × 5 = 30 px, and fills the box exactly; the space at the
  // break is dropped.
  layouter.layout("ab<color=#ff0000>cd</color>ef gh", style, 30, 100, layout);
  EXPECT_EQ(line_texts(layout), (std::vector<std::string>{"abcdef", "gh"}));
}

}  // namespace
}  // namespace engine
