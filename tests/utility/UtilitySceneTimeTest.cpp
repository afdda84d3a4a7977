/*
 * Checks the parts of 方法 that work on the engine's clock, world and scenes. start() with a text
 * sets the time at which the engine begins, step() lets frames and game time pass, and the time
 * tables call stop() after each row so that the next can start at another moment. Clearing and
 * scene switches are only requested by the call and take effect during a later step, so those
 * tests look both before and after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/CivilTime.h"
#include "framework/方法.h"
#include "tests/utility/EngineFixture.h"

namespace {

class UtilitySceneTimeTest : public EngineFixture {};

TEST_F(UtilitySceneTimeTest, TheLifeKeyUsesTheTwelveHourClock) {
  struct Case {
    const char* now;
    const char* key;
  };
  const Case cases[] = {
      {"2024-03-03 14:05:09", "2024-03-03-02:05:09"},
      {"2024-03-03 02:05:09", "2024-03-03-02:05:09"},
      {"2024-03-03 00:00:00", "2024-03-03-12:00:00"},  // midnight is 12
      {"2024-03-03 12:30:00", "2024-03-03-12:30:00"},  // so is noon
      {"2024-03-03 23:59:59", "2024-03-03-11:59:59"},
  };
  for (const Case& c : cases) {
    start(c.now);
    EXPECT_EQ(方法::单例().当前时间("yyyy-MM-dd-hh:mm:ss"), c.key) << c.now;
    // The two replacements turn the dashes at positions 4 and 7 into slashes: 2024-03-03 becomes
    // 2024/03/03.
    EXPECT_EQ(方法::单例().当前时间("yyyy/MM/dd"), std::string(c.key).substr(0, 10).replace(4, 1, "/").replace(7, 1, "/"));
    stop();
  }
}

TEST_F(UtilitySceneTimeTest, TheClockCrossesTheDayChangeWithGameTime) {
  start("2024-02-29 23:59:59");
  EXPECT_EQ(方法::单例().当前时间("yyyy/MM/dd hh:mm:ss"), "2024/02/29 11:59:59");
  // One second is left of the leap day, and these steps carry the clock over it; midnight then
  // reads as 12.
  step(61);
  EXPECT_EQ(方法::单例().当前时间("yyyy/MM/dd hh:mm:ss"), "2024/03/01 12:00:00");
}

TEST_F(UtilitySceneTimeTest, NextMomentOfATimeOfDay) {
  struct Case {
    const char* now;
    int h, m, s;
    base::CivilTime next;
  };
  // A time still ahead today keeps today's date, and one equal to or before now moves to tomorrow
  // with month and year carried: 1:00 asked at 23:00 on 31 December 2024 gives 1 January 2025.
  const Case cases[] = {
      {"2024-03-03 14:05:09", 14, 5, 10, {2024, 3, 3, 14, 5, 10}},
      {"2024-03-03 14:05:09", 14, 5, 9, {2024, 3, 4, 14, 5, 9}},  // now itself is past
      {"2024-03-03 14:05:09", 0, 0, 0, {2024, 3, 4, 0, 0, 0}},
      {"2024-03-03 00:00:00", 12, 0, 0, {2024, 3, 3, 12, 0, 0}},
      {"2024-12-31 23:00:00", 1, 0, 0, {2025, 1, 1, 1, 0, 0}},
      {"2024-02-28 20:00:00", 8, 0, 0, {2024, 2, 29, 8, 0, 0}},
  };
  for (const Case& c : cases) {
    start(c.now);
    EXPECT_EQ(方法::单例().修改下次触发某时间的时分秒(c.h, c.m, c.s), c.next) << c.now << " " << c.h;
    stop();
  }
}

TEST_F(UtilitySceneTimeTest, DifferenceToNowIsAbsoluteInTicks) {
  start("2024-03-03 14:05:09");
  // A second is 10,000,000 ticks, so 90 seconds are 900,000,000 and the full day below is 86,400
  // times 10,000,000.
  const 方法::时间间隔 ninety(90LL * 10'000'000);
  EXPECT_EQ(方法::单例().计算当前时间与参数时间的差({2024, 3, 3, 14, 6, 39}), ninety);
  EXPECT_EQ(方法::单例().计算当前时间与参数时间的差({2024, 3, 3, 14, 3, 39}), ninety);
  EXPECT_EQ(方法::单例().计算当前时间与参数时间的差({2024, 3, 4, 14, 5, 9}), 方法::时间间隔(864'000'000'000LL));
}

TEST_F(UtilitySceneTimeTest, ClearingDestroysChildrenOrGrandchildrenAtTheEndOfTheFrame) {
  start();
  engine::World& w = e->world();
  // Three children with two leaves each, so that emptying the children can be told apart from
  // removing them.
  auto build = [&] {
    engine::ObjectRef t = w.create("列表");
    for (int i = 0; i < 3; ++i) {
      engine::ObjectRef c = w.create("槽", t);
      w.create("牌", c);
      w.create("字", c);
    }
    return t;
  };
  engine::ObjectRef slots = build();
  engine::ObjectRef list = build();
  // The second argument picks the depth: 1 keeps the direct children and empties each of them, 0
  // removes the direct children themselves.
  方法::单例().清理(slots, 1);
  方法::单例().清理(list, 0);
  // Nothing goes before the frame ends.
  EXPECT_EQ(w.get(slots)->child_count(), 3u);
  EXPECT_EQ(w.get(w.get(slots)->children()[0])->child_count(), 2u);
  EXPECT_EQ(w.get(list)->child_count(), 3u);
  step();
  ASSERT_EQ(w.get(slots)->child_count(), 3u);
  for (engine::ObjectRef c : w.get(slots)->children()) EXPECT_EQ(w.get(c)->child_count(), 0u);
  EXPECT_EQ(w.get(list)->child_count(), 0u);
  方法::单例().清理(engine::ObjectRef{}, 0);  // a node that is gone: nothing to do
}

TEST_F(UtilitySceneTimeTest, SceneSwitchCallsBackOnceTheSceneStands) {
  start();
  int built = 0, called = 0;
  e->scenes().add("战场", [&](engine::Engine&) { ++built; });
  // The check inside the callback pins the order: the scene's builder has already run when the
  // callback does.
  方法::单例().切换场景("战场", [&] {
    EXPECT_EQ(built, 1);
    ++called;
  });
  EXPECT_EQ(called, 0);
  step(3);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(e->scenes().current(), "战场");
}

TEST_F(UtilitySceneTimeTest, RotationPointsUpAlongTheVector) {
  start();
  engine::World& w = e->world();
  engine::ObjectRef parent = w.create("盘");
  engine::ObjectRef arrow = w.create("针", parent);
  struct Case {
    engine::Vec2 to;
    float parent_rotation;
    float local;
  };
  // Angles count anticlockwise from up, so right is -90 and left is 90. The expected value is
  // local to the parent: pointing left under a parent turned by 30 needs 90 - 30 = 60. A zero
  // vector counts as angle 0, which gives 0 - 10 = -10.
  const Case cases[] = {
      {{0, 1}, 0, 0},   {{1, 0}, 0, -90},  {{-1, 0}, 0, 90}, {{0, -1}, 0, 180},
      {{1, 1}, 0, -45}, {{-1, 0}, 30, 60}, {{0, 0}, 10, -10},
  };
  for (const Case& c : cases) {
    w.get(parent)->rect().rotation = c.parent_rotation;
    方法::单例().计算旋转角度(arrow, c.to);
    // EXPECT_NEAR knows no wrap-around, so pointing down must come out as 180 and not as the equal
    // turn of -180.
    EXPECT_NEAR(w.get(arrow)->rect().rotation, c.local, 1e-4) << c.to.x << "," << c.to.y;
  }
}

}  // namespace
