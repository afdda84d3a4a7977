// The bot through the binary: a soak of 2,000 taps under --strict (a deliberate soak, capped at
// three minutes of wall time), whose save must then pass the save tool's check, a second run
// over the same data directory that carries on with the life the first one left open, and two
// runs of one seed that play alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/autoplay/RunWithDeadline.h"
#include "tests/runtime/TempDir.h"
#include "tests/spine/MiniJson.h"

namespace {

using testing_support::DeadlineRun;
using testing_support::run_with_deadline;
using testing_support::TempDir;

constexpr std::chrono::seconds kSoakDeadline{180};

// The report is the last line the bot prints.
mini_json::Value report_of(const DeadlineRun& run) {
  std::string out = run.out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  const size_t start = out.rfind('\n');
  return mini_json::parse(start == std::string::npos ? out : out.substr(start + 1));
}

DeadlineRun autoplay(const TempDir& dir, const std::string& taps, const std::string& seed,
                     const std::string& strategy = "climb") {
  return run_with_deadline("xiuxian",
                           {"--headless", "--strict", "--data-dir", (dir.path() / "data").string(), "--seed", seed,
                            "--now", "2024-03-01 09:00:00", "--autoplay", taps, "--autoplay-strategy", strategy},
                           dir.path(), kSoakDeadline);
}

TEST(AutoplaySoak, TwoThousandTapsLeaveNoErrorAndASaveThatChecks) {
  TempDir dir;
  DeadlineRun run = autoplay(dir, "2000", "11");
  ASSERT_FALSE(run.timed_out) << "2,000 taps took more than three minutes";
  ASSERT_EQ(run.status, 0) << run.err;
  mini_json::Value r = report_of(run);
  EXPECT_EQ(r["taps"].number(), 2000);
  EXPECT_EQ(r["errors"].number(), 0);
  EXPECT_GE(r["lives_begun"].number(), 1);
  EXPECT_LE(r["lives_ended"].number(), r["lives_begun"].number());
  EXPECT_GT(r["months"].number(), 0);
  EXPECT_GT(r["highest_realm"].number(), 0);
  // Every card tap and realm advance writes the file.
  EXPECT_GT(r["saves"].number(), 0);
  EXPECT_GT(r["frames"].number(), r["taps"].number());
  // Every screen is crossed: the wealth screen's every kind of action, merchants, maps, mounts,
  // the settings' gifts and both free adverts.
  for (const char* action : {"equips", "upgrades", "pills", "forges", "sales", "bought", "maps_chosen", "mounts",
                             "gifts", "stone_adverts", "pill_adverts"})
    EXPECT_GE(r[action].number(), 1) << action;
  EXPECT_EQ(r["lives_ended"].number(), r["defeats"].number() + r["old_ages"].number() + r["ascensions"].number());

  DeadlineRun check = run_with_deadline("xiuxian-save", {"check", (dir.path() / "data" / "cd.txt").string()},
                                        dir.path(), std::chrono::seconds(60));
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "OK\n") << check.err;
}

TEST(AutoplaySoak, ATableTheGameCannotPlayIsReportedAndTheBotStops) {
  TempDir dir;
  // The game's assets with an item table that holds no item.
  std::filesystem::copy(XIUXIAN_ASSETS, dir.path() / "assets", std::filesystem::copy_options::recursive);
  { std::ofstream(dir.path() / "assets" / "xml" / "道具.xml", std::ios::trunc) << "<数据></数据>\n"; }
  DeadlineRun run = run_with_deadline("xiuxian",
                                      {"--headless", "--data-dir", (dir.path() / "data").string(), "--assets",
                                       (dir.path() / "assets").string(), "--seed", "1", "--autoplay", "500"},
                                      dir.path(), std::chrono::seconds(60));
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("the title begins no life: 数据加载失败，无法开始：xml/道具: no item"), std::string::npos)
      << run.err;
  EXPECT_LT(report_of(run)["taps"].number(), 5) << "the bot pressed on";
}

TEST(AutoplaySoak, ASecondRunCarriesOnWithTheLifeLeftOpen) {
  TempDir dir;
  DeadlineRun first = autoplay(dir, "150", "5");
  ASSERT_EQ(first.status, 0) << first.err;
  mini_json::Value a = report_of(first);
  ASSERT_EQ(a["lives_begun"].number(), 1);
  ASSERT_EQ(a["lives_ended"].number(), 0);

  DeadlineRun second = autoplay(dir, "150", "6");
  ASSERT_EQ(second.status, 0) << second.err;
  mini_json::Value b = report_of(second);
  // Resumed from the list of lives, not begun anew: its months go on from where they were.
  EXPECT_EQ(b["lives_begun"].number(), 0);
  EXPECT_GT(b["months"].number(), 0);
  EXPECT_GE(b["highest_realm"].number(), a["highest_realm"].number());
  EXPECT_NE(second.err.find("autoplay: life 1 resumed"), std::string::npos);
}

// A seed plays the same every run, although the save writer's thread finishes its writes at
// whatever moment it does: the balance report compares tables by runs of the same seeds.
TEST(AutoplaySoak, TheSameSeedPlaysTheSameRunTwice) {
  TempDir first_dir, second_dir;
  DeadlineRun first = autoplay(first_dir, "400", "3");
  DeadlineRun second = autoplay(second_dir, "400", "3");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  mini_json::Value a = report_of(first), b = report_of(second);
  for (const char* figure : {"frames", "months", "stones", "saves", "bought", "sales", "highest_realm", "pills"})
    EXPECT_EQ(a[figure].number(), b[figure].number()) << figure;
}

// The maps the bot moved to, from its "moves to map N" lines.
std::vector<int> maps_moved_to(const std::string& log) {
  static const std::string line = " moves to map ";
  std::vector<int> maps;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
    maps.push_back(std::atoi(log.c_str() + at + line.size()));
  return maps;
}

TEST(AutoplaySoak, TheJumpStrategyGoesToTheHardestMapAndStaysWhileTheClimbStartsLow) {
  TempDir jump_dir, climb_dir;
  DeadlineRun jump = autoplay(jump_dir, "300", "5", "jump");
  DeadlineRun climb = autoplay(climb_dir, "300", "5");
  ASSERT_EQ(jump.status, 0) << jump.err;
  ASSERT_EQ(climb.status, 0) << climb.err;
  const std::vector<int> jumped = maps_moved_to(jump.err), climbed = maps_moved_to(climb.err);
  ASSERT_FALSE(jumped.empty()) << jump.err;
  ASSERT_FALSE(climbed.empty()) << climb.err;
  // Every life's one move is to the last map; the climb goes to the hardest map its power fits,
  // nowhere near the last one yet.
  EXPECT_EQ(jumped, std::vector<int>(jumped.size(), 9)) << jump.err;
  EXPECT_LT(*std::max_element(climbed.begin(), climbed.end()), 9) << climb.err;
}

// A copy of the assets whose realms give no lifespan beyond two years at the start, so old age
// comes within a few hundred taps.
std::filesystem::path short_lived_assets(const TempDir& dir) {
  const std::filesystem::path assets = dir.path() / "assets";
  std::filesystem::copy(XIUXIAN_ASSETS, assets, std::filesystem::copy_options::recursive);
  const std::filesystem::path realms = assets / "xml" / "修为.xml";
  std::ifstream in(realms);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  bool first = true;
  for (size_t at = text.find("年龄=\""); at != std::string::npos; at = text.find("年龄=\"", at + 1)) {
    const size_t begin = at + std::string("年龄=\"").size();
    text.replace(begin, text.find('"', begin) - begin, first ? "2" : "0");
    first = false;
  }
  std::ofstream(realms, std::ios::trunc) << text;
  return assets;
}

TEST(AutoplaySoak, AtOldAgeTheBotTakesTheLifespanAdvertOrEndsTheLifeWhenNoneComes) {
  TempDir dir;
  const std::string assets = short_lived_assets(dir).string();
  auto play = [&](const std::string& ads, const std::string& taps) {
    return run_with_deadline("xiuxian",
                             {"--headless", "--strict", "--assets", assets, "--data-dir", (dir.path() / ads).string(),
                              "--seed", "4", "--now", "2024-03-01 09:00:00", "--ads", ads, "--autoplay", taps},
                             dir.path(), kSoakDeadline);
  };
  // The first old age comes at two years: the advert's hundred years are taken, once a life.
  DeadlineRun filled = play("fill", "400");
  ASSERT_EQ(filled.status, 0) << filled.err;
  mini_json::Value a = report_of(filled);
  EXPECT_GE(a["lifespan_adverts"].number(), 1) << filled.err;
  EXPECT_LE(a["lifespan_adverts"].number(), a["lives_begun"].number());
  // With no advert to be had, it is asked for a few times, then the life ends of old age.
  DeadlineRun unfilled = play("nofill", "400");
  ASSERT_EQ(unfilled.status, 0) << unfilled.err;
  mini_json::Value b = report_of(unfilled);
  EXPECT_GE(b["old_ages"].number(), 1) << unfilled.err;
  EXPECT_EQ(b["lifespan_adverts"].number(), 0);
  EXPECT_NE(unfilled.err.find("lifespan 0; end old age"), std::string::npos) << unfilled.err;
}

TEST(AutoplaySoak, TheBotTakesTheDailyAndNewbieGiftsOfItsLife) {
  TempDir dir;
  DeadlineRun run = autoplay(dir, "60", "5");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("asked for the daily gift"), std::string::npos);
  EXPECT_NE(run.err.find("asked for the newbie gift"), std::string::npos);
  // The claims reach the file with the next card tapped: the clock's date, and no newbie gift
  // left.
  DeadlineRun dump = run_with_deadline("xiuxian-save", {"dump", (dir.path() / "data" / "cd.txt").string()},
                                       dir.path(), std::chrono::seconds(60));
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("[\"2024/03/01\",1]"), std::string::npos);
  EXPECT_NE(dump.out.find("\"新手礼包\":false"), std::string::npos);
  EXPECT_EQ(dump.out.find("\"新手礼包\":true"), std::string::npos);
}

}  // namespace
