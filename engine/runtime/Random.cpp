#include "engine/runtime/Random.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

uint64_t Random::entropy_seed() {
  std::random_device device;
  return (uint64_t{device()} << 32) | device();
}

void Random::reseed(uint64_t seed) {
  // The reference seeding of PCG32: advance once, add the seed, advance again.
  m_seed = seed;
  m_state = 0;
  next_u32();
  m_state += seed;
  next_u32();
}

uint32_t Random::next_u32() {
  uint64_t old = m_state;
  m_state = old * kMultiplier + kIncrement;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  uint32_t rotation = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
}

int32_t Random::uniform_int(int32_t low, int32_t high) {
  if (high <= low) return low;
  // The span fits 32 bits (at most 2^32 - 1). Lemire's multiply-and-reject draw is unbiased.
  uint32_t span = static_cast<uint32_t>(int64_t{high} - int64_t{low});
  uint64_t product = uint64_t{next_u32()} * span;
  uint32_t fraction = static_cast<uint32_t>(product);
  if (fraction < span) {
    uint32_t threshold = (0u - span) % span;
    while (fraction < threshold) {
      product = uint64_t{next_u32()} * span;
      fraction = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(int64_t{low} + static_cast<int64_t>(product >> 32));
}

float Random::uniform_float(float low, float high) {
  // 24 bits of the output make 2^24 evenly spaced steps from 0 to 1, both included; dividing
  // (rather than multiplying by the reciprocal) makes the last step exactly 1.
  float t = unit_float(next_u32());
  float value = low * (1.0f - t) + high * t;
  // Rounding can overshoot an end by one unit in the last place; the ends themselves stay exact.
  return std::clamp(value, std::min(low, high), std::max(low, high));
}

}  // namespace engine
