// The one list of a record's fields. Every record class declares its fields once, in
// declaration order, in a static `members()` function; the save codec, the deep copy and the
// table loader's field setting by name all read that list, so a field added to a class cannot
// be forgotten by one of them. Private fields are listed too (the file stores them); the access
// mark lets the table loader refuse them.
//
//   class 修为 {
//    public:
//     int32_t 索引 = 0;
//     base::NullableString 名称;
//     static constexpr auto members() {
//       return std::tuple{base::member("索引", &修为::索引), base::member("名称", &修为::名称)};
//     }
//   };
//   base::for_each_member<修为>([&](const auto& m) { log(m.name); });
#pragma once

#include <string_view>
#include <tuple>
#include <utility>

namespace base {

enum class Access : unsigned char { Public, Private };

template <class Class, class T>
struct Member {
  using class_type = Class;
  using value_type = T;
  std::string_view name;
  T Class::*pointer;
  Access access;

  T& of(Class& object) const { return object.*pointer; }
  const T& of(const Class& object) const { return object.*pointer; }
};

template <class Class, class T>
constexpr Member<Class, T> member(std::string_view name, T Class::*pointer,
                                  Access access = Access::Public) {
  return Member<Class, T>{name, pointer, access};
}

// Calls f(member) for every member of Class, in declaration order.
template <class Class, class F>
constexpr void for_each_member(F&& f) {
  std::apply([&](const auto&... members) { (f(members), ...); }, Class::members());
}

// The tag of the constructor that leaves a record as the reader found it in memory: every field
// zero, false, null or empty, with none of the game's defaults. The codec and the deep copy
// build records this way and then set every field, as the runtime's formatter does.
struct Uninitialized {
  explicit Uninitialized() = default;
};
inline constexpr Uninitialized uninitialized{};

}  // namespace base
