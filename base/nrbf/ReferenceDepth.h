// How deep a graph's references go. The reader bounds it because every later walk of the graph
// (printing, copying, and its destruction, which frees an object after the objects it holds)
// goes as deep as the longest chain of references that does not close a cycle. Cycles
// themselves are fine: the walk follows no edge back into the path it is on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace base::nrbf {

// Walks from `root` without recursion over `edges` (from, to), node indices below
// `node_count`; the edges are consumed. Sets reached[i] to 2 for every node the root reaches
// and 0 for the others. Returns -1 when no chain is longer than `limit` nodes, else a node on a
// chain that is.
int32_t check_reference_depth(size_t node_count, std::vector<std::pair<int32_t, int32_t>>& edges, int32_t root,
                              int32_t limit, std::vector<uint8_t>& reached);

}  // namespace base::nrbf
