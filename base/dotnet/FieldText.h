// Setting a record's field from text by the field's name, as the table loader does for every
// attribute of a row: only public fields of type int32, int64, float, bool or string can be set
// this way; a private field, a field that holds a record, an array or a dictionary, a name that
// is no field, or a text that does not convert is a failure that names the field and the text.
// Numbers are decimal with the invariant notation (white space around allowed; overflow fails).
//
//   base::Result<void> r = base::set_public_field(*item, "数量", "3");
//   if (!r) throw base::DataError("xml/道具 row 12: " + r.error());
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Format.h"
#include "base/Result.h"
#include "base/Text.h"
#include "base/dotnet/Member.h"
#include "base/dotnet/NullableString.h"

namespace base {

template <class R>
Result<void> set_public_field(R& record, std::string_view name, std::string_view text) {
  enum class Outcome { NotFound, Set, Private, NotText, BadText };
  Outcome outcome = Outcome::NotFound;
  const char* wanted = "";
  for_each_member<R>([&](const auto& member) {
    if (outcome != Outcome::NotFound || member.name != name) return;
    if (member.access != Access::Public) {
      outcome = Outcome::Private;
      return;
    }
    using T = typename std::decay_t<decltype(member)>::value_type;
    auto& field = member.of(record);
    auto store = [&](const auto& parsed, const char* type) {
      wanted = type;
      if (!parsed) {
        outcome = Outcome::BadText;
        return;
      }
      field = *parsed;
      outcome = Outcome::Set;
    };
    if constexpr (std::is_same_v<T, int32_t>) {
      store(parse_int32(text), "a 32-bit integer");
    } else if constexpr (std::is_same_v<T, int64_t>) {
      store(parse_int64(text), "a 64-bit integer");
    } else if constexpr (std::is_same_v<T, float>) {
      store(parse_float(text), "a number");
    } else if constexpr (std::is_same_v<T, bool>) {
      store(parse_bool(text), "true or false");
    } else if constexpr (std::is_same_v<T, NullableString>) {
      field = NullableString(text);
      outcome = Outcome::Set;
    } else {
      outcome = Outcome::NotText;
    }
  });
  switch (outcome) {
    case Outcome::Set: return {};
    case Outcome::NotFound: return fail(format("\"{0}\" is not a field", name));
    case Outcome::Private: return fail(format("\"{0}\" is not a public field", name));
    case Outcome::NotText: return fail(format("\"{0}\" cannot be set from text", name));
    case Outcome::BadText: return fail(format("\"{0}\" = \"{1}\" is not {2}", name, text, wanted));
  }
  return {};
}

}  // namespace base
