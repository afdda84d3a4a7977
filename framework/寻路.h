// Pathfinding on a grid: a best-first search over the eight neighbours of a cell, costing 1 for
// a straight step and 1.4 for a diagonal one, steered by the straight-line (Manhattan) distance
// to the goal. That estimate counts a diagonal as two steps, and a cell already found is never
// given a cheaper parent, so the path is a good one rather than always the cheapest. Diagonal
// steps may pass between two walls. The grid belongs to the caller; a search writes its parents
// and costs into the cells it reaches. Main thread only.
//
//   格子地图 图 = 寻路::单例().初始化地图大小(3, 3);
//   auto 路径 = 寻路::单例().查找路径(图, {0, 0}, {2, 2});  // (0, 0), (1, 1), (2, 2)
//   if (!路径) ...                                            // outside, on a wall, or "死路"
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Geometry.h"
#include "framework/地图格子.h"
#include "framework/普通单例.h"

class 寻路 : public 普通单例<寻路> {
 public:
  寻路() = default;

  // A new grid of 长 × 宽 cells with no walls; it is returned, not kept.
  格子地图 初始化地图大小(int32_t 长, int32_t 宽);

  // The cells from 起点 to 终点, both included, as pointers into 地图. The coordinates are
  // truncated toward zero to indices. None when either point lies outside the grid (or is not
  // a number) or on a wall, and, with the log line "死路", when the goal cannot be reached —
  // which includes a goal equal to the start, since the start is expanded before the search
  // looks for the goal.
  std::optional<std::vector<地图格子*>> 查找路径(格子地图& 地图, engine::Vec2 起点, engine::Vec2 终点);

  // Considers the neighbour (x, y) of 父格子, one step of cost g away.
  void 找到最近的格子放入可查询列表(int32_t x, int32_t y, float g, 地图格子* 父格子, 地图格子* 终点格子);
  // The order of the open list: lower F first. Among equal F the cell found first comes first,
  // so a search is the same on every run.
  static bool 排序可查询列表(const 地图格子& a, const 地图格子& b) { return a.寻路消耗 < b.寻路消耗; }

 private:
  enum class 状态 : uint8_t { 未见, 待查, 已查 };

  // An entry of the open list. The list is a binary heap rather than a list sorted again for
  // every pick, so that a search over a large grid costs O(n log n); a cell's F never changes
  // while it waits there, since a found cell is never re-parented.
  struct 待查格子 {
    地图格子* 格子;
    uint64_t 先后;  // when it was found
  };
  static bool 排在后面(const 待查格子& a, const 待查格子& b);
  地图格子* 取出最小();
  状态& 状态于(const 地图格子& 格子) { return _状态[地图->序号(格子.x, 格子.y)]; }

  int32_t 宽 = 0;
  int32_t 高 = 0;
  std::vector<待查格子> openList;
  std::vector<地图格子*> closeList;
  格子地图* 地图 = nullptr;

  // Which list each cell of the current grid is on, so that a membership test is one look-up
  // and what an earlier search left in the cells never counts.
  std::vector<状态> _状态;
  uint64_t _计数 = 0;
};
