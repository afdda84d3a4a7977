// The creation points the preferences keep ("开局通用点数" bought with adverts, "永久通用点"
// earned by ascending): whatever the file says, each reads as 0 to 通用点上限, so an edited or
// damaged preference can neither wrap the sum nor make it negative.
//
//   int32_t n = 限定通用点(prefs.get_int("永久通用点"));
#pragma once

#include <algorithm>
#include <cstdint>

// Far more than a lifetime of play earns (ten a watched advert, one an ascension).
inline constexpr int32_t 通用点上限 = 1'000'000;

inline int32_t 限定通用点(int64_t 点数) { return static_cast<int32_t>(std::clamp<int64_t>(点数, 0, 通用点上限)); }
