// The game's arithmetic in one place. The rules mix 64-bit integers that wrap on overflow,
// single-precision floats that must not silently widen to double, and conversions back to
// integers that saturate instead of being undefined. Every formula calls these helpers so that
// an operand type or an overflow is decided here once.
//
//   int64_t stones = base::wrap_add(player_stones, reward);
//   int32_t need = base::floor_to_int32(base::f32(qi) * 100.0f / base::f32(talent));
#pragma once

#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace base {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// A float's bit pattern (std::bit_cast, which not every standard library we build with has).
inline uint32_t float_bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Two's-complement 64-bit arithmetic: overflow wraps around, as the save data expects.
constexpr int64_t wrap_add(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t wrap_sub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
constexpr int64_t wrap_mul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
constexpr int64_t wrap_neg(int64_t a) { return static_cast<int64_t>(0u - static_cast<uint64_t>(a)); }

// 32-bit arithmetic that wraps, for the few int32 sums the rules allow to overflow.
constexpr int32_t wrap_add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrap_mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Conversion to single precision, spelled out so that a formula reads as the rules state it.
constexpr float f32(int64_t value) { return static_cast<float>(value); }
constexpr float f32(int32_t value) { return static_cast<float>(value); }
constexpr float f32(double value) { return static_cast<float>(value); }

// Saturating conversions. NaN converts to 0; values beyond the range give the range's end.
template <class Int, class Float>
constexpr Int saturate_cast(Float value) {
  static_assert(std::is_floating_point_v<Float> && std::is_integral_v<Int>);
  if (value != value) return 0;
  // The range's ends convert to the float type exactly or round up to a power of two, so these
  // comparisons never let an out-of-range value reach the cast.
  if (value >= static_cast<Float>(std::numeric_limits<Int>::max()))
    return std::numeric_limits<Int>::max();
  if (value <= static_cast<Float>(std::numeric_limits<Int>::min()))
    return std::numeric_limits<Int>::min();
  return static_cast<Int>(value);
}

inline int32_t saturate_to_int32(float value) { return saturate_cast<int32_t>(value); }
inline int32_t saturate_to_int32(double value) { return saturate_cast<int32_t>(value); }
inline int64_t saturate_to_int64(float value) { return saturate_cast<int64_t>(value); }
inline int64_t saturate_to_int64(double value) { return saturate_cast<int64_t>(value); }

// Ceilings and floors of single-precision values, converted to int32 with saturation
// (2147483647 at the top). The rounding happens in float32, as the rules state.
inline int32_t ceil_to_int32(float value) { return saturate_to_int32(std::ceil(value)); }
inline int32_t floor_to_int32(float value) { return saturate_to_int32(std::floor(value)); }

// Round half away from zero (0.5 → 1, −0.5 → −1), saturating to int32.
inline int32_t round_half_away_to_int32(float value) { return saturate_to_int32(std::round(value)); }

// The saturating read of an overflowed counter (stones, an item's value, an upgrade cost):
// a negative value reads as the largest int64.
constexpr int64_t read_saturated(int64_t stored) { return stored < 0 ? kInt64Max : stored; }

// The int64 → int32 narrowing the rules use where a 64-bit value meets a 32-bit field:
// saturates instead of truncating.
constexpr int32_t saturate_to_int32(int64_t value) {
  return value > kInt32Max ? kInt32Max : value < kInt32Min ? kInt32Min : static_cast<int32_t>(value);
}

}  // namespace base
