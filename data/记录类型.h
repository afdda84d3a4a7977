// The value types and container spellings the game's records share. A mount is the tuple
// (name, price in spirit stones, escape chance) and a lord is (name, power, qi reward, stone
// reward); the save file stores them as the runtime's value tuples.
//
// Inside a record class, a field may carry the name of another record class (单位 has a field
// 修为, 玩家 a field 单位); there the class must be written `::修为`, `::单位`.
//
//   坐骑信息 mount{"白鹤", 500, 0.1f};
//   领主信息 lord{"妖王", 5000, 300, 1000};
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "base/Numeric.h"
#include "base/dotnet/Array.h"
#include "base/dotnet/Dictionary.h"
#include "base/dotnet/List.h"
#include "base/dotnet/Member.h"
#include "base/dotnet/NullableString.h"
#include "base/dotnet/ValueTuple.h"

using 坐骑信息 = base::ValueTuple3<base::NullableString, int32_t, float>;
using 领主信息 = base::ValueTuple4<base::NullableString, int64_t, int64_t, int64_t>;
