#include "base/nrbf/ReferenceDepth.h"

#include <algorithm>

namespace base::nrbf {

int32_t check_reference_depth(size_t node_count, std::vector<std::pair<int32_t, int32_t>>& edges, int32_t root,
                              int32_t limit, std::vector<uint8_t>& reached) {
  // The edges by source, as one array of targets.
  std::vector<uint32_t> first(node_count + 1, 0);
  for (const auto& edge : edges) ++first[static_cast<size_t>(edge.first) + 1];
  for (size_t i = 0; i < node_count; ++i) first[i + 1] += first[i];
  std::vector<int32_t> targets(edges.size());
  std::vector<uint32_t> fill(first.begin(), first.end() - 1);
  for (const auto& edge : edges) targets[fill[static_cast<size_t>(edge.first)]++] = edge.second;
  edges.clear();
  edges.shrink_to_fit();

  // Depth first: 0 unvisited, 1 on the path, 2 done. A node's height is 1 + the highest of its
  // targets that are done; a target on the path closes a cycle and does not count.
  reached.assign(node_count, 0);
  std::vector<int32_t> height(node_count, 0);
  std::vector<std::pair<int32_t, uint32_t>> path;
  const auto max = static_cast<size_t>(std::max(limit, 1));
  path.emplace_back(root, first[static_cast<size_t>(root)]);
  reached[static_cast<size_t>(root)] = 1;
  while (!path.empty()) {
    auto& [node, cursor] = path.back();
    const auto index = static_cast<size_t>(node);
    if (cursor < first[index + 1]) {
      const int32_t next = targets[cursor++];
      const auto next_index = static_cast<size_t>(next);
      if (reached[next_index] == 0) {
        if (path.size() >= max) return next;
        reached[next_index] = 1;
        path.emplace_back(next, first[next_index]);
      } else if (reached[next_index] == 2) {
        height[index] = std::max(height[index], height[next_index]);
      }
      continue;
    }
    height[index] += 1;
    if (static_cast<size_t>(height[index]) > max) return node;
    reached[index] = 2;
    path.pop_back();
    if (!path.empty()) {
      const auto parent = static_cast<size_t>(path.back().first);
      height[parent] = std::max(height[parent], height[index]);
    }
  }
  return -1;
}

}  // namespace base::nrbf
