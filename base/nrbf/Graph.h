// Whole-graph operations over the registered classes.
//
// `release_graph` cuts every reference inside a graph, so that it is freed without recursion
// and even when it holds cycles (a file can make an item its own forging result). Call it on a
// graph nobody uses any more, when it may have come from outside; the objects are left empty.
//
// `deep_copy` copies a record and everything it reaches, keeping the sharing inside the copy:
// it writes the graph to a stream and reads it back, so the copy is exactly what the save file
// would give (dictionaries keep their version and bucket count, entries packed, lists keep
// their capacity).
//
//   auto copy = base::nrbf::deep_copy(registry, *item);
//   base::nrbf::release_graph(registry, loaded_save);
#pragma once

#include <memory>
#include <stdexcept>

#include "base/nrbf/ClassRegistry.h"
#include "base/nrbf/Reader.h"
#include "base/nrbf/Writer.h"

namespace base::nrbf {

void release_graph(const ClassRegistry& registry, const TypeInfo& root_type, std::shared_ptr<void> root);

template <class R>
void release_graph(const ClassRegistry& registry, std::shared_ptr<R>& root) {
  release_graph(registry, registry.record<R>(), std::move(root));
  root.reset();
}

template <class R>
std::shared_ptr<R> deep_copy(const ClassRegistry& registry, const R& original) {
  const std::vector<uint8_t> bytes = encode(registry, original);
  auto copy = decode<R>(registry, bytes);
  if (!copy) throw std::logic_error("a written graph does not read back: " + copy.error());
  return std::move(copy.value());
}

}  // namespace base::nrbf
