/*
 * Picks hash table sizes from an ascending prime table, and by trial division above its last
 * entry. Growth doubles the entry count, then uses the same lookup, so both paths agree on sizes.
 */
#include "base/dotnet/HashPrimes.h"

#include <cmath>

namespace base {
namespace {

// Must stay in ascending order, since the lookup returns the first entry that is large enough.
constexpr int32_t kPrimes[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,
    89,      107,     131,     163,     197,     239,     293,     353,     431,     521,
    631,     761,     919,     1103,    1327,    1597,    1931,    2333,    2801,    3371,
    4049,    4861,    5839,    7013,    8419,    10103,   12143,   14591,   17519,   21023,
    25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,   108631,  130363,
    156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559,
    5999471, 7199369};

// The largest array length the runtime allows for a prime-sized table.
constexpr int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;
constexpr int32_t kHashPrime = 101;

// Trial division by odd numbers up to the square root; called only for candidates beyond the
// table, so 1 and below never arrive.
bool is_prime(int32_t candidate) {
  if ((candidate & 1) == 0) return candidate == 2;
  const auto limit = static_cast<int32_t>(std::sqrt(static_cast<double>(candidate)));
  for (int32_t divisor = 3; divisor <= limit; divisor += 2)
    if (candidate % divisor == 0) return false;
  return true;
}

}  // namespace

int32_t hash_prime_at_least(int32_t minimum) {
  for (int32_t prime : kPrimes)
    if (prime >= minimum) return prime;
  // The 64-bit counter lets the step of 2 pass INT32_MAX without overflow.
  for (int64_t i = minimum | 1; i < INT32_MAX; i += 2) {
    const auto candidate = static_cast<int32_t>(i);
    if (is_prime(candidate) && (candidate - 1) % kHashPrime != 0) return candidate;
  }
  return minimum;
}

int32_t expand_hash_prime(int32_t count) {
  // Doubled in 64 bits: 1100000000 entries give 2200000000, which exceeds int32_t and returns the
  // cap.
  const int64_t doubled = 2 * static_cast<int64_t>(count);
  if (doubled > kMaxPrimeArrayLength && kMaxPrimeArrayLength > count) return kMaxPrimeArrayLength;
  return hash_prime_at_least(static_cast<int32_t>(doubled > INT32_MAX ? INT32_MAX : doubled));
}

}  // namespace base
