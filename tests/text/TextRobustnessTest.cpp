// Markup and texts come from tables and saves: random mixtures of tags, half tags, broken
// UTF-8, punctuation and line breaks must lay out without a crash and keep the layout's
// promises (lines fit, run texts are clean UTF-8, nothing visible is invented).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "TestFonts.h"
#include "engine/text/TextLayouter.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// True if the text decodes cleanly and holds no control characters, so a line break or tab left
// inside a run fails too.
bool valid_utf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Utf8Char c = decode_utf8(text, at);
    // The decoder answers U+FFFD for broken bytes, but a text may also contain a real one. Only
    // the real one is spelled with these three bytes.
    if (c.code_point == kReplacementCharacter && text.substr(at, 3) != "\uFFFD") return false;
    if (c.code_point < 0x20) return false;
    at += c.length;
  }
  return true;
}

TEST(TextRobustness, TokenSoupLaysOutWithinItsPromises) {
  const std::vector<std::string> tokens = {"<color=#ff0000>",
                                           "</color>",
                                           "<size=20>",
                                           "</size>",
                                           "<size=999999999999>",
                                           "<color=#",
                                           "<",
                                           ">",
                                           "</",
                                           "<b>",
                                           "灵",
                                           "石",
                                           "，",
                                           "！",
                                           "（",
                                           "）",
                                           "……",
                                           "——",
                                           "a",
                                           "word ",
                                           "12345",
                                           " ",
                                           "\n",
                                           "\t",
                                           "\r",
                                           "\xff",
                                           "\xe7\x81",
                                           "\xc0\x80",
                                           "\xed\xa0\x80",
                                           "\u3000",
                                           "<color=#00ff00ff>",
                                           "<size=0>"};
  // The fixed seed gives the same sequence on each run, so a failing text can be reproduced.
  std::mt19937 random(20240601);
  test::FixedMeasurer measurer;
  TextLayouter layouter(measurer);
  TextLayout layout;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    // Tokens are joined with nothing between them, so pieces can form new tags: "<color=#",
    // "12345" and ">" make one with an odd number of digits.
    for (int i = 0; i < length; ++i) text += tokens[random() % tokens.size()];
    TextStyle style;
    style.size = 10 + static_cast<int>(random() % 30);
    style.outline = static_cast<int>(random() % 3);
    // The remainder is zero about one time in four, so roughly a quarter of the rounds use plain
    // text.
    style.markup = random() % 4 ? TextMarkup::Rich : TextMarkup::Plain;
    style.overflow = random() % 4 ? TextOverflow::Wrap : TextOverflow::Overflow;
    style.horizontal = static_cast<HorizontalAlign>(random() % 3);
    // Ranges from -20 to 279, so empty and negative widths are covered. The cast comes before the
    // subtraction, which would otherwise wrap around as unsigned.
    const int width = static_cast<int>(random() % 300) - 20;
    // The same layout object is refilled in each round, so anything left over from a longer text
    // would show up in the checks below.
    layouter.layout(text, style, width, 200, layout);

    size_t visible = 0;
    for (const TextRun& run : layout.runs) {
      const std::string_view run_text = layout.run_text(run);
      ASSERT_TRUE(valid_utf8(run_text)) << text;
      // A zero byte follows each run in the shared text buffer, just outside the run's length.
      ASSERT_EQ(layout.text[run.text_begin + run.text_length], '\0');
      // The soup asks for sizes 0 and 999999999999, and both must end up within the limits.
      ASSERT_GE(run.font.size, kMinFontSize);
      ASSERT_LE(run.font.size, kMaxFontSize);
      visible += run_text.size();
    }
    // U+FFFD takes three bytes for each broken byte, so allow for it.
    ASSERT_LE(visible, 3 * text.size()) << text;
    // Without wrapping a line may be wider than the box, so the width promise does not apply.
    if (style.overflow != TextOverflow::Wrap) continue;
    for (const TextLine& line : layout.lines) {
      uint32_t characters = 0;
      for (uint32_t r = line.first_run; r < line.first_run + line.run_count; ++r) {
        const std::string_view run_text = layout.run_text(layout.runs[r]);
        // Steps by decoded length to count characters, not bytes: "灵石" is 6 bytes but 2
        // characters.
        for (size_t at = 0; at < run_text.size(); at += decode_utf8(run_text, at).length)
          ++characters;
      }
      // A single character may be wider than the box and cannot be split, so it is exempt. With a
      // negative width this means that no line may hold more than one character.
      if (characters > 1) {
        // The outline takes room on both sides: width 100 with outline 2 leaves 96.
        ASSERT_LE(line.width, width - 2 * style.outline) << text;
      }
    }
  }
}

}  // namespace
}  // namespace engine
