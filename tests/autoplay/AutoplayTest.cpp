// The pieces of the bot that decide and report without a game: how a fight would end, the
// report's JSON line and the command line that starts the bot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "app/autoplay/AutoplayMounts.h"
#include "app/autoplay/AutoplayReport.h"
#include "data/玩家.h"
#include "app/autoplay/FightOutlook.h"
#include "tests/spine/MiniJson.h"

namespace {

TEST(FightOutlook, FollowsTheBoardsBlowsToTheEnd) {
  struct Case {
    int64_t player, monster;
    bool win;
    int64_t left;
    int exchanges;
  };
  // Blows are a tenth of the striker's power, rounded up, the player first: at equal power the
  // player wins, a little weaker and he loses, and a fight of equals takes many taps.
  const std::vector<Case> cases = {
      {100, 100, true, 31, 17},  {130, 130, true, 35, 19}, {100, 110, false, 0, 17}, {120, 130, false, 0, 20},
      {1000, 10, true, 1000, 1}, {1, 1, true, 1, 1},       {0, 5, false, 0, 1},      {10, 1000, false, 0, 1},
  };
  for (const Case& c : cases) {
    app::FightOutlook o = app::fight_outlook(c.player, c.monster);
    EXPECT_EQ(o.win, c.win) << c.player << " against " << c.monster;
    EXPECT_EQ(o.player_left, c.left) << c.player << " against " << c.monster;
    EXPECT_EQ(o.exchanges, c.exchanges) << c.player << " against " << c.monster;
  }
}

TEST(FightOutlook, AFightTooLongToTapThroughCountsAsLost) {
  EXPECT_TRUE(app::fight_outlook(100, 100, 17).win);
  EXPECT_FALSE(app::fight_outlook(100, 100, 16).win);
  // Powers far beyond a 32-bit blow saturate instead of wrapping into a win.
  EXPECT_FALSE(app::fight_outlook(1, INT64_MAX).win);
  EXPECT_TRUE(app::fight_outlook(INT64_MAX, 1).win);
}

TEST(AutoplayMounts, RidesTheBestUnlockedMountThenUnlocksTheNext) {
  using app::MountAction;
  struct Case {
    const char* what;
    int32_t unlocked, ridden;
    int64_t stones;
    bool adverts;
    std::optional<app::MountMove> move;
  };
  // Mount 0 free, 1 for 800 stones, 2 by advert, 3 for 8,000; the chances rise with the key.
  const Case cases[] = {
      {"a new life without stones", 1, 0, 799, true, std::nullopt},
      {"exactly the price", 1, 0, 800, true, app::MountMove{MountAction::Buy, 1}},
      {"bought, not ridden", 2, 0, 0, true, app::MountMove{MountAction::Ride, 1}},
      {"an advert mount next", 2, 1, 100000, true, app::MountMove{MountAction::Advert, 2}},
      {"adverts not now", 2, 1, 100000, false, std::nullopt},
      {"riding a weaker one", 4, 1, 0, true, app::MountMove{MountAction::Ride, 3}},
      {"everything unlocked and the best ridden", 4, 3, 100000, true, std::nullopt},
      {"ridden key not in the table", 2, 9, 0, true, app::MountMove{MountAction::Ride, 1}},
  };
  for (const Case& c : cases) {
    玩家 wj;
    const 坐骑信息 table[] = {{"驴", 0, 0.3f}, {"马", 800, 0.35f}, {"鹿", -1, 0.4f}, {"狮", 8000, 0.5f}};
    for (int32_t k = 0; k < 4; ++k) wj.坐骑字典->add(k, table[k]);
    wj.解锁坐骑数量 = c.unlocked;
    wj.当前坐骑 = c.ridden;
    wj.灵石(c.stones);
    std::optional<app::MountMove> got = app::next_mount_move(wj, c.adverts);
    ASSERT_EQ(got.has_value(), c.move.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(got->action, c.move->action) << c.what;
      EXPECT_EQ(got->key, c.move->key) << c.what;
    }
  }
  // A damaged table: a price that is neither stones nor an advert, or no table at all.
  玩家 wj;
  wj.坐骑字典->add(0, {"驴", 0, 0.3f});
  wj.坐骑字典->add(1, {"马", -5, 0.35f});
  wj.解锁坐骑数量 = 1;
  wj.灵石(100);
  EXPECT_FALSE(app::next_mount_move(wj, true));
  wj.坐骑字典.reset();
  EXPECT_FALSE(app::next_mount_move(wj, true));
}

TEST(AutoplayReport, IsOneJsonLineWithEveryCounter) {
  app::AutoplayReport r;
  r.taps = 2000;
  r.months = 1510;
  r.lives_begun = 3;
  r.lives_ended = 2;
  r.highest_realm = 44;
  r.stones = 9223372036854775807;
  r.saves = 1800;
  r.errors = 0;
  r.frames = 4100;
  r.seconds = 12.5;
  r.equips = 3;
  r.upgrades = 4;
  r.pills = 5;
  r.forges = 6;
  r.sales = 7;
  r.bought = 8;
  r.maps_chosen = 9;
  r.mounts = 10;
  r.gifts = 11;
  r.stone_adverts = 12;
  r.pill_adverts = 13;
  r.lifespan_adverts = 14;
  r.defeats = 15;
  r.old_ages = 16;
  r.ascensions = 17;
  const std::string line = r.json();
  EXPECT_EQ(line.find('\n'), std::string::npos);
  mini_json::Value v = mini_json::parse(line);
  EXPECT_EQ(v["taps"].number(), 2000);
  EXPECT_EQ(v["months"].number(), 1510);
  EXPECT_EQ(v["lives_begun"].number(), 3);
  EXPECT_EQ(v["lives_ended"].number(), 2);
  EXPECT_EQ(v["highest_realm"].number(), 44);
  EXPECT_EQ(v["saves"].number(), 1800);
  EXPECT_EQ(v["errors"].number(), 0);
  EXPECT_EQ(v["frames"].number(), 4100);
  EXPECT_EQ(v["seconds"].number(), 12.5);
  EXPECT_EQ(v["equips"].number(), 3);
  EXPECT_EQ(v["upgrades"].number(), 4);
  EXPECT_EQ(v["pills"].number(), 5);
  EXPECT_EQ(v["forges"].number(), 6);
  int expected = 7;
  for (const char* key : {"sales", "bought", "maps_chosen", "mounts", "gifts", "stone_adverts", "pill_adverts",
                          "lifespan_adverts", "defeats", "old_ages", "ascensions"})
    EXPECT_EQ(v[key].number(), expected++) << key;
  // The largest stones a life can show are written exactly, not as a float.
  EXPECT_NE(line.find("\"stones\":9223372036854775807,"), std::string::npos) << line;
}

TEST(AutoplayOptions, TakesACountAndNoScript) {
  auto parsed = app::parse_options({"--headless", "--autoplay", "2000", "--seed=3"});
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed.value().autoplay, 2000u);
  EXPECT_FALSE(parsed.value().autoplay_jump);
  auto jump = app::parse_options({"--autoplay", "10", "--autoplay-strategy", "jump"});
  ASSERT_TRUE(jump.ok()) << jump.error();
  EXPECT_TRUE(jump.value().autoplay_jump);
  EXPECT_FALSE(app::parse_options({"--autoplay", "10", "--autoplay-strategy=fly"}).ok());
  EXPECT_FALSE(app::parse_options({"--autoplay", "10", "--autoplay-strategy"}).ok());
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--autoplay"}, {"--autoplay", "many"}, {"--autoplay", "-5"}, {"--autoplay=10", "--script", "s.txt"},
           {"--autoplay", "10", "--screenshot", "a.png"}}) {
    EXPECT_FALSE(app::parse_options(bad).ok()) << bad[0] << " " << bad[1];
  }
}

}  // namespace
