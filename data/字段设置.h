// Setting a record's field from a table's text by the field's name, through the record's one
// member list, as the tables loader does for every attribute of a row. Only public fields of
// the four number and text types can be set: private fields (the backing fields such as
// `_价值`), dictionaries and records are refused, and so is text that does not convert
// (integers are decimal and must fit their width; floats use a point).
//
//   base::Result<void> r = 设置字段(*map, "地图", "参考等级", "3");
//   if (!r) throw base::DataError(where + ": " + r.error());
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Format.h"
#include "base/Result.h"
#include "base/Text.h"
#include "base/dotnet/Member.h"
#include "base/dotnet/NullableString.h"

namespace 字段转换 {

// Why an integer text did not convert: out of range, or not a decimal integer at all.
inline std::string 整数问题(std::string_view 名称, std::string_view 文本, int 位数) {
  std::string_view t = base::trim(文本);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  bool 全是数字 = !t.empty();
  for (char c : t) 全是数字 = 全是数字 && c >= '0' && c <= '9';
  if (全是数字) return base::format("\"{0}\" = \"{1}\" is outside the {2}-bit range", 名称, 文本, 位数);
  return base::format("\"{0}\" = \"{1}\" is not a decimal integer", 名称, 文本);
}

template <class T>
base::Result<T> 转换(std::string_view 名称, std::string_view 文本) {
  if constexpr (std::is_same_v<T, int32_t>) {
    if (std::optional<int32_t> v = base::parse_int32(文本)) return *v;
    return base::fail(整数问题(名称, 文本, 32));
  } else if constexpr (std::is_same_v<T, int64_t>) {
    if (std::optional<int64_t> v = base::parse_int64(文本)) return *v;
    return base::fail(整数问题(名称, 文本, 64));
  } else if constexpr (std::is_same_v<T, float>) {
    if (std::optional<float> v = base::parse_float(文本)) return *v;
    return base::fail(base::format("\"{0}\" = \"{1}\" is not a decimal number", 名称, 文本));
  } else {
    static_assert(std::is_same_v<T, base::NullableString>);
    return base::NullableString(std::string(文本));
  }
}

template <class T>
constexpr bool 可设置 = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                        std::is_same_v<T, base::NullableString>;

}  // namespace 字段转换

template <class R>
base::Result<void> 设置字段(R& 记录, std::string_view 类名, std::string_view 名称, std::string_view 文本) {
  bool 找到 = false;
  base::Result<void> 结果;
  base::for_each_member<R>([&](const auto& 成员) {
    if (找到 || 成员.name != 名称) return;
    找到 = true;
    using T = typename std::decay_t<decltype(成员)>::value_type;
    if (成员.access != base::Access::Public) {
      结果 = base::fail(base::format("\"{0}\" is not a public field of {1}", 名称, 类名));
    } else if constexpr (字段转换::可设置<T>) {
      base::Result<T> 值 = 字段转换::转换<T>(名称, 文本);
      if (值)
        成员.of(记录) = std::move(值.value());
      else
        结果 = base::fail(值.error());
    } else {
      结果 = base::fail(base::format("\"{0}\" of {1} holds a dictionary or a record and cannot be set from a table",
                                     名称, 类名));
    }
  });
  if (!找到) return base::fail(base::format("\"{0}\" is not a public field of {1}", 名称, 类名));
  return 结果;
}
