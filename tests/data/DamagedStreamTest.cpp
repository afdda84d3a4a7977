// Damaged save files: each gives an error that says what was expected, at the byte where
// reading failed, and never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/存档格式.h"
#include "tests/data/TestFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Gives the offset of the first match at or after from. A missing pattern fails the test but still
// returns 0, so the caller carries on with a usable offset.
size_t find(const Bytes& bytes, std::string_view pattern, size_t from = 0) {
  const auto* begin = reinterpret_cast<const char*>(bytes.data());
  const std::string_view haystack(begin, bytes.size());
  const size_t at = haystack.find(pattern, from);
  if (at == std::string_view::npos) ADD_FAILURE() << "pattern not found in the stream";
  return at == std::string_view::npos ? 0 : at;
}

// Overwrites four bytes in the machine's byte order, which has to be little-endian as in the
// stream. There must be four bytes at the offset.
void put_int32(Bytes& bytes, size_t at, int32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

// Takes the length explicitly because these patterns contain zero bytes, where a view made from
// the bare text would end.
std::string_view pattern(const char* text, size_t length) { return {text, length}; }

// One way to damage the stream, with the error it must give. The damage function finds its place
// by content and returns the offset as it stands after the edit.
struct Case {
  const char* name;
  // Damages one-life.bin and returns the offset the error must name.
  std::function<size_t(Bytes&)> damage;
  // Part of the expected message, matched anywhere in it.
  const char* message;
};

const Case kCases[] = {
    {"huge string length",
     [](Bytes& b) {
       // 0x13 is the length prefix, 19 bytes. The literal is split in two so that the digit 2 is
       // not read as part of the hex escape.
       const size_t at = find(b, "\x13" "2024-03-02-01:05:09");
       b.erase(b.begin() + static_cast<long>(at));
       // Lengths are stored seven bits to a byte, low bits first: four bytes of 0x7F bits and then
       // 7 make 2147483647, the largest 32-bit length.
       const uint8_t length[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};
       b.insert(b.begin() + static_cast<long>(at), length, length + 5);
       return at;
     },
     "a string of 2147483647 bytes, but only"},
    {"huge array length",
     [](Bytes& b) {
       // The match starts at the array type byte; the rank, 1, follows, then the length, 15, at
       // byte 5. The record's own type byte and four-byte id stand before the match, so the error
       // is at at - 5.
       const size_t at = find(b, pattern("\x00\x01\x00\x00\x00\x0f\x00\x00\x00\x04\x12场景交互单位", 29));
       put_int32(b, at + 5, 0x7FFFFFFF);
       return at - 5;
     },
     "an array of 2147483647 elements is more than the stream can hold"},
    {"dangling reference",
     [](Bytes& b) {
       // A reference is the byte 9 and a four-byte object id. Only the id changes, so the record
       // still parses and fails when it is resolved.
       const size_t at = find(b, pattern("\x09\x03\x00\x00\x00", 5));
       put_int32(b, at + 1, 9999);
       return at;
     },
     "reference to object 9999, which the stream never defines"},
    {"reference to an object of another class",
     [](Bytes& b) {
       // Object 13 exists, so the reference resolves and it is the class check that must fail. The
       // search skips any equal bytes before 0x661.
       const size_t at = find(b, pattern("\x09\x0b\x00\x00\x00", 5), 0x661);
       put_int32(b, at + 1, 13);
       return at;
     },
     "object 13 is a 单位, expected a 地图"},
    {"unknown class",
     [](Bytes& b) {
       // The name's length prefix, 6, and the count of 24 members surround the name. The new name
       // also takes six bytes, so nothing after it moves.
       const size_t at = find(b, pattern("\x06道具\x18\x00\x00\x00", 11));
       const std::string other = "道贝";
       std::copy(other.begin(), other.end(), b.begin() + static_cast<long>(at + 1));
       return at;
     },
     "unknown class \"道贝\""},
    {"wrong member type code",
     [](Bytes& b) {
       // One length byte and twelve bytes of name come before the type code, hence 13.
       const size_t at = find(b, "\x0c存档字典\x03") + 13;
       b[at] = 0x04;
       return at;
     },
     "member \"存档字典\" of 存档数据 has type code 4, expected 3"},
    {"a record nested where a reference belongs",
     [](Bytes& b) {
       // Turns the reference's record type 9 into 1, a class record, where the member allows only
       // a reference or null.
       const size_t at = find(b, pattern("\x09\x03\x00\x00\x00", 5));
       b[at] = 0x01;
       return at;
     },
     "expected a reference or null for \"存档字典\", found a ClassWithId record"},
    {"duplicate object id",
     [](Bytes& b) {
       const size_t at = find(b, "\x04\x04\x00\x00\x00\x92\x01System.Collections.Generic.GenericEqualityComparer");
       put_int32(b, at + 1, 3);
       return at;
     },
     "object id 3 is defined twice"},
    {"bucket count that contradicts the entries",
     [](Bytes& b) {
       // The match holds the version (1), a reference to object 4 and the bucket count (3), which
       // starts at byte 9. The returned offset is a constant, so this case depends on the layout
       // of one-life.bin.
       const size_t at = find(b, pattern("\x01\x00\x00\x00\x09\x04\x00\x00\x00\x03\x00\x00\x00\x09\x05", 15));
       put_int32(b, at + 9, 0);
       return size_t{0x152};
     },
     "it has KeyValuePairs but its HashSize is 0"},
    {"string that is not UTF-8",
     [](Bytes& b) {
       const size_t at = find(b, "\x13" "2024-03-02-01:05:09");
       // 0xFF cannot occur in UTF-8. The length prefix is untouched, so the string is read whole
       // and the error names its start.
       b[at + 1] = 0xFF;
       return at;
     },
     "a string is not valid UTF-8"},
    {"unknown record type",
     [](Bytes& b) {
       // Goes in front of the closing one-byte MessageEnd record, which leaves the new byte second
       // from the end; 0x2A is 42.
       b.insert(b.end() - 1, 0x2A);
       return b.size() - 2;
     },
     "expected a top-level record, found the unknown record type 42"},
    {"bytes after the end",
     [](Bytes& b) {
       b.push_back(0);
       b.push_back(0);
       // Taken after both bytes are added, so this is the first byte past the end record.
       return b.size() - 2;
     },
     "2 bytes follow the MessageEnd record"},
};

TEST(DamagedStream, EachDamageGivesItsErrorAtItsOffset) {
  const Bytes original = read_byte_file(reference_path("one-life.bin"));
  // The undamaged stream must decode, or the failures below would prove nothing about the damage.
  ASSERT_TRUE(解码存档(original));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh copy, so that damages do not add up and the offsets stay those of a single edit.
    Bytes damaged = original;
    const size_t offset = c.damage(damaged);
    base::nrbf::DecodeError error;
    auto save = 解码存档(damaged, &error);
    ASSERT_FALSE(save);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    EXPECT_EQ(error.offset, offset) << error.message;
    EXPECT_EQ(save.error(), "at byte " + std::to_string(offset) + ": " + error.message);
  }
}

TEST(DamagedStream, TruncationAnywhereIsAnErrorNotACrash) {
  const Bytes original = read_byte_file(reference_path("one-life.bin"));
  const size_t cuts[] = {0, 5, 0x30, 0x100, 0x645, 0x2000, original.size() / 2, original.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    const Bytes truncated(original.begin(), original.begin() + static_cast<long>(cut));
    base::nrbf::DecodeError error;
    ASSERT_FALSE(解码存档(truncated, &error));
    // A cut can fall inside a field or leave less than a stated length needs, so either wording
    // will do.
    const bool says_so = error.message.find("the stream ends") != std::string::npos ||
                         error.message.find("bytes remain") != std::string::npos;
    EXPECT_TRUE(says_so) << error.message;
    EXPECT_LE(error.offset, cut);
  }
  // Every cut of a small stream, to reach each field once.
  const Bytes empty = read_byte_file(reference_path("empty.bin"));
  // Stops one short of the full size, since the whole stream is valid.
  for (size_t cut = 0; cut < empty.size(); ++cut) {
    base::nrbf::DecodeError error;
    ASSERT_FALSE(解码存档(Bytes(empty.begin(), empty.begin() + static_cast<long>(cut)), &error)) << cut;
    EXPECT_LE(error.offset, cut);
  }
}

// A chain of items, each the forging result of the next: fine at a realistic length, refused
// past the limit (a chain that long would recurse in every walk of the graph).
std::shared_ptr<存档数据> save_with_chain(int length) {
  auto save = std::make_shared<存档数据>();
  auto life = std::make_shared<玩家>(base::uninitialized);
  life->开档时间 = "key";
  life->背包 = std::make_shared<base::Dictionary<int32_t, std::shared_ptr<道具>>>();
  std::shared_ptr<道具> head;
  for (int i = 0; i < length; ++i) {
    auto item = std::make_shared<道具>();
    // The new item holds the previous one, so head is the outermost and the chain is as deep as
    // length. A length of 0 leaves head null.
    item->武器 = head;
    head = item;
  }
  life->背包->add(1, head);
  save->存档字典->add("key", life);
  return save;
}

TEST(DamagedStream, ReferenceChainsDeeperThanTheLimitAreRefused) {
  // 900 items stay below the limit of 1000 even with the save, the life and the dictionary around
  // them.
  auto shallow = 解码存档(编码存档(*save_with_chain(900)));
  ASSERT_TRUE(shallow) << shallow.error();
  释放存档(*shallow);

  auto deep = save_with_chain(5000);
  // Encoded before the release, because the writer has to walk the graph. Writing has no such
  // limit: the refusal comes from reading.
  const Bytes bytes = 编码存档(*deep);
  释放存档(deep);
  base::nrbf::DecodeError error;
  ASSERT_FALSE(解码存档(bytes, &error));
  EXPECT_NE(error.message.find("references nest deeper than 1000 objects"), std::string::npos) << error.message;
  EXPECT_GT(error.offset, 0u);
  EXPECT_LT(error.offset, bytes.size());
}

// A key twice in a dictionary of records: refused, with every record it read released (the
// values are taken out of the entries as they are added, so the failing one must stay).
TEST(DamagedStream, ADictionaryKeyTwiceIsRefused) {
  auto save = std::make_shared<存档数据>();
  auto life = std::make_shared<玩家>(base::uninitialized);
  life->背包 = std::make_shared<base::Dictionary<int32_t, std::shared_ptr<道具>>>();
  for (int32_t key : {1111111, 2222222, 3333333}) {
    auto item = std::make_shared<道具>();
    // Gives each value a record of its own below it, so the entries read before the failure hold
    // nested records too.
    item->丹药 = std::make_shared<道具>();
    life->背包->add(key, item);
  }
  save->存档字典->add("key", life);
  Bytes bytes = 编码存档(*save);
  int32_t second = 2222222;
  // Looks for the key's four bytes and takes the first match, so the number must not occur earlier
  // in the stream. A small key such as 2 easily could.
  const size_t at = find(bytes, std::string_view(reinterpret_cast<const char*>(&second), 4));
  put_int32(bytes, at, 1111111);
  base::nrbf::DecodeError error;
  ASSERT_FALSE(解码存档(bytes, &error));
  EXPECT_NE(error.message.find("the key 1111111 appears twice"), std::string::npos) << error.message;
}

TEST(DamagedStream, TheRootMustBeSaveData) {
  道具 item;
  // Uses the general encoder, which takes any record of the format as root. The stream itself is
  // well formed; just the class of its root is wrong.
  const Bytes bytes = base::nrbf::encode(存档格式(), item);
  base::nrbf::DecodeError error;
  ASSERT_FALSE(解码存档(bytes, &error));
  EXPECT_EQ(error.message, "the root is a 道具, expected a 存档数据");
}

}  // namespace
