// The text parsers of the engine read files that people edit by hand: whatever the bytes, they
// must answer with a value or an error naming the line, never crash or read out of bounds (the
// sanitizers watch). Mutations of valid texts reach deeper than random bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/assets/PropertyValues.h"
#include "engine/assets/TemplateParser.h"
#include "engine/runtime/Preferences.h"

namespace {

std::string mutate(std::string text, std::mt19937& rng) {
  static const std::string pieces[] = {"\"", "\\", "\\u", "=", " ", "\n", "\t", "#", "object ", "rect ", "\xE4\xB8",
                                       "\xff", "active=", ",", "\r\n", "  ", "string:", "int:", "float:"};
  int edits = 1 + static_cast<int>(rng() % 6);
  for (int i = 0; i < edits && !text.empty(); ++i) {
    size_t at = rng() % (text.size() + 1);
    switch (rng() % 3) {
      case 0: text.insert(at, pieces[rng() % std::size(pieces)]); break;
      case 1: text.erase(at, rng() % 4); break;
      default: if (at < text.size()) text[at] = static_cast<char>(rng() % 256);
    }
  }
  return text;
}

TEST(ParserRobustness, TemplatesAnswerWithATreeOrALine) {
  const std::string valid =
      "object 根\n"
      "  rect stretch offset_min=1,2\n"
      "  Text text=\"开始 修仙\\n\\u3000\" size=48\n"
      "  object 子 active=false\n"
      "    rect anchor=0.5,1 pivot=0,1 pos=10,-20 size=300,80 scale=2,3,1 rotation=90\n"
      "    Button interactable=false\n";
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::string text = mutate(valid, rng);
    base::Result<engine::Template> t = engine::parse_template(text, "UI/随机", nullptr);
    if (!t) {
      EXPECT_TRUE(t.error().starts_with("UI/随机:")) << t.error();
    }
  }
}

TEST(ParserRobustness, PreferenceFilesAnswerWithValuesOrALine) {
  const std::string valid = "音乐 = float:5\n音乐开关 = int:1\n名字 = string:a\\nb\\\\c\n";
  std::mt19937 rng(11);
  for (int i = 0; i < 20000; ++i) {
    auto parsed = engine::Preferences::parse(mutate(valid, rng));
    if (parsed) {
      // What was read writes back to a text that reads the same.
      auto again = engine::Preferences::parse(engine::Preferences::serialize(parsed.value()));
      ASSERT_TRUE(again.ok()) << again.error();
      EXPECT_EQ(again.value().size(), parsed.value().size());
    }
  }
}

TEST(ParserRobustness, PropertyValuesThrowOnlyDataErrors) {
  std::mt19937 rng(3);
  const std::string samples[] = {"#ff00aa", "1.5,2", "1,2,3", "true", "-12", "1e3"};
  for (int i = 0; i < 20000; ++i) {
    std::string v = mutate(samples[rng() % std::size(samples)], rng);
    for (auto read : {+[](std::string_view s) { engine::property_color(s); },
                      +[](std::string_view s) { engine::property_vec2(s); },
                      +[](std::string_view s) { engine::property_vec3(s); },
                      +[](std::string_view s) { engine::property_int(s); },
                      +[](std::string_view s) { engine::property_float(s); },
                      +[](std::string_view s) { engine::property_bool(s); }}) {
      try {
        read(v);
      } catch (const base::DataError&) {
      }
    }
  }
}

}  // namespace
