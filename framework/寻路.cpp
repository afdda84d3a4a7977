#include "framework/寻路.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/runtime/Engine.h"

namespace {

// A coordinate inside [0, 大小), as a float; a NaN is never inside.
bool 在范围内(float v, int32_t 大小) { return v >= 0.0f && v < static_cast<float>(大小); }

}  // namespace

格子地图 寻路::初始化地图大小(int32_t 长, int32_t 宽) { return 格子地图(长, 宽); }

bool 寻路::排在后面(const 待查格子& a, const 待查格子& b) {
  // std::push_heap keeps the greatest on top; "greatest" here is the one to expand first.
  if (排序可查询列表(*a.格子, *b.格子)) return false;
  if (排序可查询列表(*b.格子, *a.格子)) return true;
  return a.先后 > b.先后;
}

std::optional<std::vector<地图格子*>> 寻路::查找路径(格子地图& 图, engine::Vec2 起点, engine::Vec2 终点) {
  宽 = 图.长();
  高 = 图.宽();
  地图 = &图;
  if (!在范围内(起点.x, 宽) || !在范围内(起点.y, 高) || !在范围内(终点.x, 宽) || !在范围内(终点.y, 高))
    return std::nullopt;

  openList.clear();
  closeList.clear();
  _状态.assign(static_cast<size_t>(宽) * static_cast<size_t>(高), 状态::未见);
  _计数 = 0;
  地图格子* 开始 = 图.格子(static_cast<int32_t>(起点.x), static_cast<int32_t>(起点.y));
  地图格子* 目标 = 图.格子(static_cast<int32_t>(终点.x), static_cast<int32_t>(终点.y));
  // A point on a wall has no cell to start from or to arrive at.
  if (!开始 || !目标) return std::nullopt;

  开始->寻路父级格子 = nullptr;
  开始->寻路消耗 = 开始->距离起点距离 = 开始->距离终点距离 = 0;
  closeList.push_back(开始);
  状态于(*开始) = 状态::已查;
  地图格子* 当前 = 开始;
  for (;;) {
    const int32_t x = 当前->x, y = 当前->y;
    // The order of the neighbours decides which parent a cell gets and, among equal totals,
    // which cell is expanded first.
    找到最近的格子放入可查询列表(x - 1, y - 1, 1.4f, 当前, 目标);
    找到最近的格子放入可查询列表(x, y + 1, 1.0f, 当前, 目标);
    找到最近的格子放入可查询列表(x + 1, y - 1, 1.4f, 当前, 目标);
    找到最近的格子放入可查询列表(x - 1, y, 1.0f, 当前, 目标);
    找到最近的格子放入可查询列表(x + 1, y, 1.0f, 当前, 目标);
    找到最近的格子放入可查询列表(x - 1, y + 1, 1.4f, 当前, 目标);
    找到最近的格子放入可查询列表(x, y - 1, 1.0f, 当前, 目标);
    找到最近的格子放入可查询列表(x + 1, y + 1, 1.4f, 当前, 目标);
    if (openList.empty()) {
      engine::Engine::current().log().info("死路");
      return std::nullopt;
    }
    当前 = 取出最小();
    closeList.push_back(当前);
    状态于(*当前) = 状态::已查;
    if (当前 == 目标) break;
  }

  std::vector<地图格子*> 路径;
  for (地图格子* c = 目标; c; c = c->寻路父级格子) 路径.push_back(c);
  std::reverse(路径.begin(), 路径.end());
  return 路径;
}

void 寻路::找到最近的格子放入可查询列表(int32_t x, int32_t y, float g, 地图格子* 父格子, 地图格子* 终点格子) {
  if (x < 0 || y < 0 || x >= 宽 || y >= 高) return;
  地图格子* 格子 = 地图->格子(x, y);
  if (!格子 || 状态于(*格子) != 状态::未见) return;
  格子->寻路父级格子 = 父格子;
  格子->距离起点距离 = 父格子->距离起点距离 + g;
  格子->距离终点距离 = static_cast<float>(std::abs(终点格子->x - 格子->x) + std::abs(终点格子->y - 格子->y));
  格子->寻路消耗 = 格子->距离起点距离 + 格子->距离终点距离;
  状态于(*格子) = 状态::待查;
  openList.push_back({格子, _计数++});
  std::push_heap(openList.begin(), openList.end(), 排在后面);
}

地图格子* 寻路::取出最小() {
  std::pop_heap(openList.begin(), openList.end(), 排在后面);
  地图格子* 格子 = openList.back().格子;
  openList.pop_back();
  return 格子;
}
