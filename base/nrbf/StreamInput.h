// The bounded input of the stream reader: every read checks the bytes that remain first, and
// every failure is thrown as a DecodeFailure with the offset where it happened (the reader turns
// it into its result). Lengths are refused before anything is allocated for them.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "base/Format.h"
#include "base/Text.h"
#include "base/nrbf/TypeInfo.h"

namespace base::nrbf {

// The offset counts bytes from the start of the input span. Checks on a value report where its
// field began, while a read that runs out of bytes reports the position it had reached.
struct DecodeFailure {
  size_t offset;
  std::string message;
};

namespace detail {

// The switch has no default, so a code without an enumerator, such as 18, drops out of it and
// gives null. Casting such a byte is still defined, because RecordType has a fixed underlying
// type.
inline const char* record_name(uint8_t code) {
  switch (static_cast<RecordType>(code)) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  return nullptr;
}

// The result carries its own article so it can stand inside a sentence: 1 gives "a ClassWithId
// record", 18 gives "the unknown record type 18".
inline std::string describe_record(uint8_t code) {
  if (const char* name = record_name(code)) return format("a {0} record", name);
  return format("the unknown record type {0}", code);
}

// A name or text from the stream, fit for a message.
inline std::string printable(std::string_view text) {
  // Broken text is reported by its size alone, which keeps the message itself valid UTF-8.
  if (!is_valid_utf8(text)) return format("<{0} bytes that are not UTF-8>", text.size());
  const bool long_text = text.size() > 120;
  // A cut must not split a character, so it moves back while it lands on a continuation byte. With
  // a three-byte character at bytes 98 to 100, the cut goes from 100 to 98 and drops the character
  // whole.
  size_t cut = long_text ? 100 : text.size();
  while (long_text && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::string quoted(1, '"');
  quoted.append(text.substr(0, cut));
  quoted.append(long_text ? "...\"" : "\"");
  return quoted;
}

}  // namespace detail

// Owns no bytes: the three pointers and every view returned by the text reads point into the
// caller's span, which must outlive them.
class StreamInput {
 protected:
  explicit StreamInput(std::span<const uint8_t> bytes)
      : m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size()) {}

  size_t offset() const { return static_cast<size_t>(m_pos - m_begin); }
  size_t remaining() const { return static_cast<size_t>(m_end - m_pos); }

  [[noreturn, gnu::cold, gnu::noinline]] void fail(size_t at, std::string message) {
    throw DecodeFailure{at, std::move(message)};
  }

  // Compares counts instead of advancing the pointer first, so a huge count can neither overflow
  // nor form a pointer past the end.
  void need(size_t count, const char* what) {
    if (remaining() < count) fail(offset(), format("the stream ends inside {0}", what));
  }
  uint8_t read_byte(const char* what) {
    need(1, what);
    return *m_pos++;
  }
  int32_t read_int32(const char* what) {
    need(4, what);
    int32_t value;
    // Copied because the position may be unaligned. The bytes keep their order, so the host must
    // be little-endian like the stream.
    std::memcpy(&value, m_pos, 4);
    m_pos += 4;
    return value;
  }
  // The caller chooses the offset to report, which can be the start of the enclosing record. Zero
  // is refused along with negative ids.
  int32_t read_object_id(size_t at) {
    const int32_t id = read_int32("an object id");
    if (id <= 0) fail(at, format("object id {0} is not positive", id));
    return id;
  }
  int32_t read_length(const char* what) {
    const size_t at = offset();
    const int32_t length = read_int32(what);
    if (length < 0) fail(at, format("{0} {1} is negative", what, length));
    return length;
  }

  // A length-prefixed string: a 7-bit encoded byte count, then the bytes.
  std::string_view read_raw_text(const char* what) {
    const size_t at = offset();
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t part = read_byte(what);
      // The fifth byte may add only three bits, which caps the length at 0x7FFFFFFF. A
      // continuation bit there also exceeds 0x07, so the loop ends after five bytes at most.
      if (shift == 28 && part > 0x07) fail(at, format("the length of {0} is out of range", what));
      // Low bits come first: 0x96 0x01 gives 22 + (1 << 7) = 150.
      length |= static_cast<uint32_t>(part & 0x7F) << shift;
      if ((part & 0x80) == 0) break;
    }
    if (length > remaining())
      fail(at, format("{0} of {1} bytes, but only {2} bytes remain", what, length, remaining()));
    std::string_view text(reinterpret_cast<const char*>(m_pos), length);
    m_pos += length;
    return text;
  }
  // Adds the UTF-8 check that read_raw_text leaves to its caller. A failure points at the length
  // prefix, not at the offending byte.
  std::string_view read_text(const char* what) {
    const size_t at = offset();
    std::string_view text = read_raw_text(what);
    if (!is_valid_utf8(text)) fail(at, format("{0} is not valid UTF-8", what));
    return text;
  }

  const uint8_t* m_begin;
  const uint8_t* m_pos;
  const uint8_t* m_end;
};

}  // namespace base::nrbf
