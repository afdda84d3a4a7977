/*
 * Checks the two pure parts a script depends on, without an engine: turning text into steps, and
 * deciding whether a target names a given object. The parser either returns every step with its
 * line number or an error that begins with the script's name and the line. Target matching works
 * on the chain of names and sibling indexes from the top-level object down, and is tested on a
 * small world built for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver/Script.h"
#include "app/driver/TargetPath.h"
#include "engine/core/World.h"

namespace {

using app::StepKind;

TEST(Script, StepsArgumentsAndEscapes) {
  auto script = app::parse_script(
      "# a comment\n"
      "\n"
      "  frames 10\r\n"
      "seconds 1.5\n"
      "press UI/首页/首页/0\n"
      "press text:开始 修仙\n"
      "press 翻牌区域/#4/敌人牌子\n"
      "expect-text 灵石文本 灵石：100\\n第二行\\t\\u3000\\\\\n"
      "expect-text 提示 \n"
      "tree out/tree.json\n"
      "quit\n",
      "t.script");
  ASSERT_TRUE(script.ok()) << script.error();
  const std::vector<app::ScriptStep>& s = script->steps;
  ASSERT_EQ(s.size(), 9u);
  EXPECT_EQ(s[0].kind, StepKind::Frames);
  EXPECT_EQ(s[0].number, 10);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[1].number, 1.5);
  EXPECT_EQ(s[2].arguments, std::vector<std::string>{"UI/首页/首页/0"});
  EXPECT_EQ(s[3].arguments, std::vector<std::string>{"text:开始 修仙"});  // the last argument takes the rest
  EXPECT_EQ(s[5].kind, StepKind::ExpectText);
  // The doubled backslashes in the literal reach the parser as single ones, so the parser decodes
  // these escapes, not the C++ compiler.
  EXPECT_EQ(s[5].arguments, (std::vector<std::string>{"灵石文本", "灵石：100\n第二行\t\u3000\\"}));
  // The space after the name is what makes the second argument empty; without it the line is
  // refused for needing two arguments.
  EXPECT_EQ(s[6].arguments, (std::vector<std::string>{"提示", ""}));  // an empty text can be expected
  EXPECT_EQ(s[7].kind, StepKind::Tree);
  EXPECT_EQ(s[8].kind, StepKind::Quit);
  EXPECT_EQ(s[8].line, 11);
}

TEST(Script, BadLinesNameTheirLineNumber) {
  // Numbers are checked for range and form as well as syntax: negative or fractional frame counts,
  // a negative wait and a scroll of nan are all refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"frames 1\nfly 3\n", "t:2: unknown step \"fly\""},
      {"frames\n", "t:1: \"frames\" needs an argument"},
      {"frames -3\n", "t:1: frames needs a whole number"},
      {"frames 2.5\n", "t:1: frames needs a whole number"},
      {"seconds soon\n", "t:1: seconds needs a number of seconds"},
      {"press \n", "t:1: \"press\" needs an argument"},
      {"expect-text 文本\n", "t:1: \"expect-text\" needs two arguments"},
      {"quit now\n", "t:1: \"quit\" takes no argument"},
      {"platform minimise\n", "t:1: platform needs close, background or terminating"},
      {"signal KILL\n", "t:1: signal needs TERM or INT"},
      {"press a\\qb\n", "t:1: unknown escape \\q"},
      {"press a\\u12\n", "t:1: \\u needs four hexadecimal digits"},
      {"press a\\\n", "t:1: a backslash at the end of the line"},
      {"key\n", "t:1: \"key\" needs an argument"},
      {"key nosuchkey\n", "t:1: no key is named \"nosuchkey\""},
      {"key pause\n", "t:1: no key is named \"pause\""},
      {"scroll 列表\n", "t:1: \"scroll\" needs two arguments: TARGET STEPS"},
      {"scroll 列表 many\n", "t:1: scroll needs a number of wheel steps"},
      {"scroll 列表 nan\n", "t:1: scroll needs a number of wheel steps"},
      {"wait -1\n", "t:1: wait needs a number of seconds"},
  };
  for (const auto& [text, message] : cases) {
    auto script = app::parse_script(text, "t");
    ASSERT_FALSE(script.ok()) << text;
    // Only the start of the message is compared, so text may follow it.
    EXPECT_TRUE(script.error().starts_with(message)) << script.error();
  }
}

TEST(TargetPath, MatchesTheEndOfThePathAtANameBoundary) {
  engine::World world;
  engine::ObjectRef canvas = world.create("画布");
  engine::ObjectRef layer = world.create("底层", canvas);
  // This slash-laden string is one object's name, not three levels. A target must therefore cover
  // it whole: "首页/0" fails although the path ends in those characters.
  engine::ObjectRef panel = world.create("UI/首页/首页", layer);
  engine::ObjectRef button = world.create("0", panel);
  engine::ObjectRef board = world.create("翻牌区域", canvas);
  engine::ObjectRef card = engine::ObjectRef{};
  // Six identical slots, so only an index tells their cards apart; the card kept is the one in the
  // slot with index 4.
  for (int i = 0; i < 6; ++i) {
    engine::ObjectRef slot = world.create("槽", board);
    engine::ObjectRef c = world.create("敌人牌子", slot);
    if (i == 4) card = c;
  }
  auto matches = [&](std::string_view target, engine::ObjectRef o) {
    return app::path_matches(target, app::path_chain(*world.get(o)));
  };
  struct Case {
    std::string target;
    engine::ObjectRef object;
    bool expected;
  };
  // A target may start at any level but must end at the object. #n is the zero-based place among
  // siblings: in "#0/#1/#4/#0" the board is #1 because 底层 was created before it under 画布. The last
  // case matches this card although five others share the name, since matching judges one object
  // and does not ask for uniqueness.
  const std::vector<Case> cases = {
      {"0", button, true},
      {"UI/首页/首页/0", button, true},
      {"底层/UI/首页/首页/0", button, true},
      {"画布/底层/UI/首页/首页/0", button, true},
      {"首页/0", button, false},  // "首页" is not a whole name on that path
      {"页/0", button, false},
      {"/0", button, false},
      {"x/画布/底层/UI/首页/首页/0", button, false},
      {"UI/首页/首页", panel, true},
      {"翻牌区域/#4/敌人牌子", card, true},
      {"#4/敌人牌子", card, true},
      {"翻牌区域/#3/敌人牌子", card, false},
      {"翻牌区域/槽/#0", card, true},
      {"#0/#1/#4/#0", card, true},  // 画布 is the first top-level object
      {"敌人牌子", card, true},
  };
  for (const Case& c : cases) EXPECT_EQ(matches(c.target, c.object), c.expected) << c.target;
  EXPECT_EQ(app::object_path(*world.get(button)), "画布/底层/UI/首页/首页/0");
}

}  // namespace
