// The bucket counts of .NET's hash tables. A dictionary's bucket count is stored in the save
// file ("HashSize"), so it must grow through exactly the primes the runtime uses: the first
// insert takes 3, and each growth takes the smallest prime of the runtime's table that is at
// least twice the entry count (7, 17, 37, 89, 197, 431, ...).
//
//   int32_t size = base::hash_prime_at_least(10);     // 11, as for new Dictionary(10)
//   size = base::expand_hash_prime(size);             // 23
#pragma once

#include <cstdint>

namespace base {

// The smallest prime of the runtime's table that is >= minimum (beyond the table: the next
// prime p >= minimum with (p - 1) not divisible by 101). minimum must be >= 0.
int32_t hash_prime_at_least(int32_t minimum);

// The bucket count after a table of `count` entries grows.
int32_t expand_hash_prime(int32_t count);

}  // namespace base
