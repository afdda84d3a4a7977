// Prints an object graph as the save tools' canonical JSON: one compact line, records as
// {"$class":…,"$ref":k, members in file order}, dictionaries with their version, bucket count
// and entries in slot order, lists with their version, capacity and items, tuples as values.
// Records, dictionaries and lists are numbered in the order a depth-first walk first reaches
// them; one reached again prints as {"$ref_to":k}. Strings and arrays are printed in full at
// every use. The output ends with a line feed.
//
// The walk is depth-first by nature; it refuses graphs deeper than `max_depth` objects (the
// reader never returns one) and output longer than `max_bytes` (arrays printed in full at every
// use can make a small file's dump large).
//
//   auto json = base::nrbf::dump_json(registry, *save);   // base::Result<std::string>
#pragma once

#include <cstddef>
#include <limits>
#include <string>

#include "base/Result.h"
#include "base/nrbf/ClassRegistry.h"

namespace base::nrbf {

struct DumpLimits {
  int32_t max_depth = 4000;
  size_t max_bytes = std::numeric_limits<size_t>::max();
};

base::Result<std::string> dump_json(const ClassRegistry& registry, const TypeInfo& root_type, const void* root,
                                    const DumpLimits& limits = {});

template <class R>
base::Result<std::string> dump_json(const ClassRegistry& registry, const R& root, const DumpLimits& limits = {}) {
  return dump_json(registry, registry.record<R>(), &root, limits);
}

}  // namespace base::nrbf
