// The save file's format: the eight record classes registered with the MS-NRBF codec under the
// game's library name, and the operations the save store, the tools and the utility deep copy
// build on. The registry is built on first use and is read-only after.
//
//   std::vector<uint8_t> bytes = 编码存档(*save);
//   base::nrbf::DecodeError error;
//   auto loaded = 解码存档(bytes, &error);        // base::Result<std::shared_ptr<存档数据>>
//   std::shared_ptr<道具> copy = 复制记录(*item);  // a copy with its own graph
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Result.h"
#include "base/nrbf/ClassRegistry.h"
#include "base/nrbf/Graph.h"
#include "base/nrbf/JsonDump.h"
#include "base/nrbf/Reader.h"
#include "base/nrbf/Writer.h"
#include "data/存档数据.h"

// The library the game's classes are written under.
inline constexpr const char* 存档类库名 = "xiuxian, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Adds the eight record classes to a registry (which the caller then seals).
void 注册存档类(base::nrbf::ClassRegistry& registry);

// The sealed registry of the save classes.
const base::nrbf::ClassRegistry& 存档格式();

std::vector<uint8_t> 编码存档(const 存档数据& save);
// The same bytes in `缓存`'s buffer, valid until its next encode (the save writer's, which
// encodes every few seconds and keeps its tables).
std::span<const uint8_t> 编码存档(const 存档数据& save, base::nrbf::EncodeScratch& 缓存);
base::Result<std::shared_ptr<存档数据>> 解码存档(std::span<const uint8_t> bytes,
                                                 base::nrbf::DecodeError* error = nullptr);
// The save tools' JSON dump (one line, ending with a line feed).
base::Result<std::string> 存档转JSON(const 存档数据& save, const base::nrbf::DumpLimits& limits = {});
// Frees a save graph that may hold cycles (one read from a file); it is left empty.
void 释放存档(std::shared_ptr<存档数据>& save);

// A deep copy of any record, sharing kept inside the copy, as a write and read of the file gives.
template <class R>
std::shared_ptr<R> 复制记录(const R& record) {
  return base::nrbf::deep_copy(存档格式(), record);
}
