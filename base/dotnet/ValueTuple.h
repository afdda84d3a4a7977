// The value tuples the save data holds: a mount is (name, price, escape chance) and a lord is
// (name, power, qi reward, stone reward). They are values, copied on assignment and never
// shared; the members carry the runtime's names because the file names them so.
//
//   base::ValueTuple3<base::NullableString, int32_t, float> mount{"白鹤", 500, 0.1f};
//   float chance = mount.Item3;
#pragma once

namespace base {

template <class T1, class T2, class T3>
struct ValueTuple3 {
  T1 Item1{};
  T2 Item2{};
  T3 Item3{};
  bool operator==(const ValueTuple3&) const = default;
};

template <class T1, class T2, class T3, class T4>
struct ValueTuple4 {
  T1 Item1{};
  T2 Item2{};
  T3 Item3{};
  T4 Item4{};
  bool operator==(const ValueTuple4&) const = default;
};

}  // namespace base
