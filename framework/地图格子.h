// A cell of the pathfinding grid and the grid itself. A cell knows its two indices and what the
// last search wrote into it (its parent and its costs); the grid is a rectangle of cells in
// which a missing cell is a wall. The grid owns its cells, so the parents and the cells of a
// returned path are valid while the grid lives.
//
//   格子地图 图 = 寻路::单例().初始化地图大小(20, 10);   // 20 columns (x), 10 rows (y)
//   图.设为墙(3, 4);
//   地图格子* c = 图.格子(0, 0);                         // null for a wall or outside the grid
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

struct 地图格子 {
  地图格子() = default;
  地图格子(int32_t x, int32_t y) : x(x), y(y) {}

  int32_t x = 0;
  int32_t y = 0;
  地图格子* 寻路父级格子 = nullptr;  // reached from, in the last search; none for its start
  float 寻路消耗 = 0;                // F = G + H
  float 距离起点距离 = 0;            // G
  float 距离终点距离 = 0;            // H
};

class 格子地图 {
 public:
  格子地图() = default;
  // 长 × 宽 cells, every one present, cell (x, y) with its own indices. Negative sizes are a
  // caller's error.
  格子地图(int32_t 长, int32_t 宽) : _长(长), _宽(宽) {
    if (长 < 0 || 宽 < 0) throw std::invalid_argument("a grid cannot have a negative size");
    _格子.reserve(static_cast<size_t>(长) * static_cast<size_t>(宽));
    for (int32_t x = 0; x < 长; ++x)
      for (int32_t y = 0; y < 宽; ++y) _格子.emplace_back(x, y);
    _存在.assign(_格子.size(), 1);
  }

  int32_t 长() const { return _长; }  // size in the first index (x)
  int32_t 宽() const { return _宽; }  // size in the second index (y)

  bool 在内(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < _长 && y < _宽; }

  // The cell at (x, y), or null for a wall or a place outside the grid.
  地图格子* 格子(int32_t x, int32_t y) {
    if (!在内(x, y)) return nullptr;
    size_t i = 序号(x, y);
    return _存在[i] ? &_格子[i] : nullptr;
  }
  const 地图格子* 格子(int32_t x, int32_t y) const { return const_cast<格子地图*>(this)->格子(x, y); }

  // Empties the entry (x, y): a wall. Outside the grid nothing happens.
  void 设为墙(int32_t x, int32_t y) {
    if (在内(x, y)) _存在[序号(x, y)] = 0;
  }
  // Puts a fresh cell back at (x, y).
  void 放回格子(int32_t x, int32_t y) {
    if (!在内(x, y)) return;
    size_t i = 序号(x, y);
    _格子[i] = 地图格子(x, y);
    _存在[i] = 1;
  }

  // The place of (x, y) in a row-major table of 长 × 宽 entries (x inside the grid).
  size_t 序号(int32_t x, int32_t y) const { return static_cast<size_t>(x) * static_cast<size_t>(_宽) + static_cast<size_t>(y); }

 private:
  int32_t _长 = 0;
  int32_t _宽 = 0;
  std::vector<地图格子> _格子;
  std::vector<uint8_t> _存在;
};
