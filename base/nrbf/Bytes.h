// Little-endian scalars and length-prefixed strings as MS-NRBF lays them out, for building
// metadata once at start-up. The hot paths of the reader and writer have their own inlined
// copies of these few lines.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace base::nrbf {

static_assert(std::endian::native == std::endian::little, "the file is little-endian");

inline void append_byte(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

inline void append_int32(std::vector<uint8_t>& out, int32_t value) {
  uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);
  out.insert(out.end(), bytes, bytes + 4);
}

// The length as a 7-bit encoded integer, then the UTF-8 bytes.
inline void append_length_prefixed(std::vector<uint8_t>& out, std::string_view text) {
  auto length = static_cast<uint32_t>(text.size());
  while (length >= 0x80) {
    out.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), text.begin(), text.end());
}

// The library id our writer gives the game's library (the root record is 1).
inline constexpr int32_t kWriterLibraryId = 2;

}  // namespace base::nrbf
