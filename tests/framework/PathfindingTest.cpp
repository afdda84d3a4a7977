#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "framework/寻路.h"

namespace {

using 点 = std::pair<int, int>;

class PathfindingTest : public GameFixture {
 protected:
  void SetUp() override {
    启动();
    engine->log().set_listener([this](engine::LogLevel, std::string_view message, std::string_view) {
      日志.emplace_back(message);
    });
  }

  寻路& 寻() { return 寻路::单例(); }

  // The path as index pairs; none stays none.
  std::optional<std::vector<点>> 路(格子地图& 图, engine::Vec2 起, engine::Vec2 终) {
    auto 路径 = 寻().查找路径(图, 起, 终);
    if (!路径) return std::nullopt;
    std::vector<点> 点列;
    for (const 地图格子* c : *路径) 点列.emplace_back(c->x, c->y);
    return 点列;
  }

  int 死路次数() const { return static_cast<int>(std::count(日志.begin(), 日志.end(), "死路")); }

  std::vector<std::string> 日志;
};

TEST_F(PathfindingTest, TheGridHoldsEveryCellWithItsOwnIndices) {
  格子地图 图 = 寻().初始化地图大小(4, 2);
  EXPECT_EQ(图.长(), 4);
  EXPECT_EQ(图.宽(), 2);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) {
      ASSERT_NE(图.格子(x, y), nullptr);
      EXPECT_EQ((点{图.格子(x, y)->x, 图.格子(x, y)->y}), (点{x, y}));
    }
  EXPECT_EQ(图.格子(2, 2), nullptr);
  EXPECT_EQ(图.格子(-1, 0), nullptr);
}

TEST_F(PathfindingTest, OpenGridsTakeTheDiagonal) {
  格子地图 图 = 寻().初始化地图大小(3, 3);
  EXPECT_EQ(路(图, {0, 0}, {2, 2}), (std::vector<点>{{0, 0}, {1, 1}, {2, 2}}));
  // Coordinates are truncated toward zero.
  EXPECT_EQ(路(图, {0.9f, 0.2f}, {2.99f, 2.5f}), (std::vector<点>{{0, 0}, {1, 1}, {2, 2}}));
  // The first index is x, the second y, on a grid that is not square.
  格子地图 长条 = 寻().初始化地图大小(5, 1);
  EXPECT_EQ(路(长条, {0, 0}, {4, 0}), (std::vector<点>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  const 地图格子& 终 = *长条.格子(4, 0);
  EXPECT_FLOAT_EQ(终.距离起点距离, 4.0f);
  EXPECT_FLOAT_EQ(终.距离终点距离, 0.0f);
  EXPECT_FLOAT_EQ(终.寻路消耗, 4.0f);
  EXPECT_EQ(死路次数(), 0);
}

TEST_F(PathfindingTest, PointsOutsideTheGridOrOnAWallGiveNoneWithoutALogLine) {
  格子地图 图 = 寻().初始化地图大小(3, 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const engine::Vec2 外[] = {{-0.5f, 0}, {0, -1}, {3, 0}, {0, 2}, {nan, 0}, {0, std::numeric_limits<float>::infinity()}};
  for (engine::Vec2 p : 外) {
    EXPECT_FALSE(路(图, p, {1, 1})) << p.x << "," << p.y;
    EXPECT_FALSE(路(图, {1, 1}, p)) << p.x << "," << p.y;
  }
  图.设为墙(1, 1);
  EXPECT_FALSE(路(图, {1, 1}, {0, 0}));
  EXPECT_FALSE(路(图, {0, 0}, {1, 1}));
  EXPECT_EQ(死路次数(), 0);
}

TEST_F(PathfindingTest, UnreachableGoalsAreADeadEnd) {
  // The start is expanded first and never picked again, so a goal equal to it is never found.
  格子地图 图 = 寻().初始化地图大小(3, 3);
  EXPECT_FALSE(路(图, {1, 1}, {1, 1}));
  EXPECT_EQ(死路次数(), 1);

  // A goal walled in on all eight sides.
  格子地图 围 = 寻().初始化地图大小(5, 5);
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 3; ++y)
      if (x != 2 || y != 2) 围.设为墙(x, y);
  EXPECT_FALSE(路(围, {0, 0}, {2, 2}));
  EXPECT_EQ(死路次数(), 2);
}

TEST_F(PathfindingTest, DiagonalsSlipBetweenWallsAndWallsAreWalkedAround) {
  // Walls at (1, 0) and (0, 1): no corner check, so (0, 0) steps straight to (1, 1).
  格子地图 图 = 寻().初始化地图大小(3, 3);
  图.设为墙(1, 0);
  图.设为墙(0, 1);
  EXPECT_EQ(路(图, {0, 0}, {2, 2}), (std::vector<点>{{0, 0}, {1, 1}, {2, 2}}));

  // A wall across x = 2 with a gap at the top: the path goes through the gap.
  格子地图 墙 = 寻().初始化地图大小(5, 5);
  for (int y = 0; y < 4; ++y) 墙.设为墙(2, y);
  auto 路径 = 路(墙, {0, 0}, {4, 0});
  ASSERT_TRUE(路径);
  EXPECT_EQ(路径->front(), (点{0, 0}));
  EXPECT_EQ(路径->back(), (点{4, 0}));
  EXPECT_NE(std::find(路径->begin(), 路径->end(), 点{2, 4}), 路径->end());
  for (size_t i = 1; i < 路径->size(); ++i) {
    auto [ax, ay] = (*路径)[i - 1];
    auto [bx, by] = (*路径)[i];
    EXPECT_LE(std::max(std::abs(ax - bx), std::abs(ay - by)), 1) << i;  // neighbours only
    EXPECT_NE(墙.格子(bx, by), nullptr);
  }
}

TEST_F(PathfindingTest, WhatAnEarlierSearchLeftInTheCellsDoesNotCount) {
  格子地图 图 = 寻().初始化地图大小(6, 6);
  ASSERT_TRUE(路(图, {5, 5}, {0, 0}));  // parents point toward (5, 5) now
  // A search that ends where the first began, and one that fails, then one that succeeds.
  auto 路径 = 寻().查找路径(图, {0, 0}, {5, 5});
  ASSERT_TRUE(路径);
  EXPECT_EQ(路径->front(), 图.格子(0, 0));
  EXPECT_EQ(路径->front()->寻路父级格子, nullptr);
  for (size_t i = 1; i < 路径->size(); ++i) EXPECT_EQ((*路径)[i]->寻路父级格子, (*路径)[i - 1]);
  EXPECT_EQ(路(图, {0, 0}, {5, 5})->size(), 6u);

  // After a dead end on a small grid, a bigger grid is searched afresh.
  格子地图 小 = 寻().初始化地图大小(1, 1);
  EXPECT_FALSE(路(小, {0, 0}, {0, 0}));
  格子地图 大 = 寻().初始化地图大小(40, 30);
  EXPECT_EQ(路(大, {0, 0}, {39, 29})->size(), 40u);
}

}  // namespace
