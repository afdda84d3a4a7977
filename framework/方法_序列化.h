// The utility service's record-graph operations, through the save file's codec: a deep copy,
// and the bytes of a graph and back. They are member templates of 方法 defined here rather than
// in 方法.h, so that the many files that use the service for its loaders and draws do not
// compile the codec's graph headers; include this header where they are called.
//
//   std::shared_ptr<道具> 副本 = 方法::深拷贝(原件);
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/nrbf/Graph.h"
#include "framework/方法.h"

// The save file's class registry. It lives with the records in the data layer and is joined at
// link time, so the copies here need no include from above.
const base::nrbf::ClassRegistry& 存档格式();

// A copy of the graph obj reaches, as writing and reading it back gives: every object is new,
// and two references to one object inside stay two references to one copy. A type that is not
// a registered record is an error (std::logic_error).
template <class T>
std::shared_ptr<T> 方法::深拷贝(const std::shared_ptr<T>& obj) {
  if (!obj) throw base::DataError("方法.深拷贝 of a null record");
  return base::nrbf::deep_copy(存档格式(), *obj);
}

// The MS-NRBF bytes of the graph, followed by zero bytes up to the capacity the writing buffer
// had grown to (256, doubled as needed), as a memory stream's whole buffer reads.
template <class T>
std::vector<uint8_t> 方法::序列化(const T& obj) {
  std::vector<uint8_t> 字节 = base::nrbf::encode(存档格式(), obj);
  size_t 容量 = 256;
  while (容量 < 字节.size()) 容量 *= 2;
  字节.resize(容量, 0);
  return 字节;
}

// Reads one graph with a T at its root from the start of buff. The zero bytes after the end
// record that 序列化 leaves are ignored (the end record itself is never zero); anything else
// after it, or a stream that does not decode, throws base::DataError with the byte offset.
template <class T>
std::shared_ptr<T> 方法::反序列化(std::span<const uint8_t> buff) {
  size_t 长度 = buff.size();
  while (长度 > 0 && buff[长度 - 1] == 0) --长度;
  auto 图 = base::nrbf::decode<T>(存档格式(), buff.first(长度));
  if (!图) throw base::DataError(图.error());
  return std::move(图.value());
}
