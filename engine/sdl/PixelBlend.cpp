/*
 * Blends a row of pixels, or one colour, onto a target row in place. With SSE2 the main loops take
 * four pixels at a time and a scalar loop finishes the rest; without it the scalar loop does the
 * whole row. Both paths must round alike, or a pixel's colour would depend on its position in the
 * row.
 */
#include "engine/sdl/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// The two early returns are needed for exact results, because >> 8 divides by 256: with a = 0 a
// target channel of 255 would become 255 * 255 >> 8 = 254.
inline uint32_t over(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const uint32_t na = 255 - a;
  const uint32_t b = ((s & 0xff) * a >> 8) + ((d & 0xff) * na >> 8);
  const uint32_t g = ((s >> 8 & 0xff) * a >> 8) + ((d >> 8 & 0xff) * na >> 8);
  const uint32_t r = ((s >> 16 & 0xff) * a >> 8) + ((d >> 16 & 0xff) * na >> 8);
  const uint32_t al = (255 * a >> 8) + ((d >> 24) * na >> 8);
  return al << 24 | r << 16 | g << 8 | b;
}

// x / 255 for 0 <= x <= 255 * 255, exactly.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

#if defined(__SSE2__)
// The sum fits an unsigned 16-bit lane: the largest x, 65025, gives 65025 + 1 + 254 = 65280, and
// >> 8 makes that 255.
inline __m128i div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// The blend of two pixels widened to 16-bit lanes (b, g, r, a, b, g, r, a).
inline __m128i over_wide(__m128i s, __m128i d, __m128i alpha_lane, __m128i c255) {
  // Selector 0xff copies lane 3 of each half, the pixel's alpha, over all four of its lanes.
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
  const __m128i na = _mm_sub_epi16(c255, a);
  const __m128i source = _mm_or_si128(_mm_andnot_si128(alpha_lane, s), _mm_and_si128(alpha_lane, c255));
  // The low 16 bits hold the whole product, at most 255 * 255 = 65025, and the logical shift
  // treats it as unsigned.
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(source, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d, na), 8));
}
#endif

}  // namespace

void blend_over(uint32_t* dst, const uint32_t* src, int count) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(s, opaque);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i full = _mm_cmpeq_epi32(alpha, opaque);
    // One bit per pixel, so 0xf means all four are transparent and the target need not even be
    // read.
    const int clear_bits = _mm_movemask_ps(_mm_castsi128_ps(clear));
    if (clear_bits == 0xf) continue;
    const int full_bits = _mm_movemask_ps(_mm_castsi128_ps(full));
    if (full_bits == 0xf) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = over_wide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alpha_lane, c255);
    const __m128i hi = over_wide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), alpha_lane, c255);
    __m128i out = _mm_packus_epi16(lo, hi);
    // In a mixed group the blended value is kept only for partly transparent pixels; clear ones
    // take the target and opaque ones the source, matching the early returns of over().
    out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, full), out),
                       _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(full, s)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < count; ++i) dst[i] = over(src[i], dst[i]);
}

void blend_fill(uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint32_t na = 255u - a;
  // The colour's share is the same for every pixel, so it is computed once. A channel cannot pass
  // 255, as the shares are at most a and 255 - a: with a = 128, white over white gives 128 + 127 =
  // 255. The scalar loop can therefore join channels without a carry.
  const uint32_t sb = uint32_t{b} * a / 255, sg = uint32_t{g} * a / 255, sr = uint32_t{r} * a / 255, sa = a;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i source = _mm_set_epi16(static_cast<short>(sa), static_cast<short>(sr), static_cast<short>(sg),
                                       static_cast<short>(sb), static_cast<short>(sa), static_cast<short>(sr),
                                       static_cast<short>(sg), static_cast<short>(sb));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(na));
  for (; i + 4 <= count; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = _mm_add_epi16(source, div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)));
    const __m128i hi = _mm_add_epi16(source, div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < count; ++i) {
    const uint32_t d = dst[i];
    const uint32_t ob = sb + div255((d & 0xff) * na), og = sg + div255((d >> 8 & 0xff) * na);
    const uint32_t orr = sr + div255((d >> 16 & 0xff) * na), oa = sa + div255((d >> 24) * na);
    dst[i] = oa << 24 | orr << 16 | og << 8 | ob;
  }
}

}  // namespace engine
