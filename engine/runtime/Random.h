// The one random generator of the process. Every draw of the game goes through it, so a run is
// repeatable from its seed (`--seed N`); without a seed it starts from the system's entropy.
// The generator is PCG32 (O'Neill's permuted congruential generator, XSH RR variant: 64-bit
// state, 32-bit output, increment 1442695040888963407), and the draws below are defined on its
// output, so a seed gives the same numbers with every compiler and library. Main thread only.
//
//   int32_t card = random.uniform_int(0, 15);        // 0 … 14: the upper bound never comes
//   float roll = random.uniform_float(0.0f, 1.0f);   // 0 and 1 both possible
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed) { reseed(seed); }

  // A seed from the system's entropy source, for runs without `--seed`.
  static uint64_t entropy_seed();

  void reseed(uint64_t seed);
  uint64_t seed() const { return m_seed; }

  uint32_t next_u32();
  // Uniform in [low, high): high is never drawn. When high <= low the result is low.
  int32_t uniform_int(int32_t low, int32_t high);
  // Uniform in [low, high] in single precision: both ends can be drawn (one output in 2^24
  // each). The arguments may come in either order.
  float uniform_float(float low, float high);

  // How one output becomes a float in [0, 1]: its top 24 bits over 2^24 - 1, so an output of
  // 0 gives exactly 0 and an output of 2^32 - 1 exactly 1.
  static float unit_float(uint32_t output) { return static_cast<float>(output >> 8) / 16777215.0f; }

 private:
  uint64_t m_state = 0;
  uint64_t m_seed = 0;
};

}  // namespace engine
