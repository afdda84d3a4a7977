#include "engine/text/LineBreak.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Sorted so that membership is a binary search.
// clang-format off
constexpr auto kClosing = [] {
  auto marks = std::to_array<char32_t>({
      U'!', U'%', U')', U',', U'.', U':', U';', U'?', U']', U'}',
      U'\u00B0',  // °
      U'\u00B7',  // ·
      U'\u2019',  // ’
      U'\u201D',  // ”
      U'\u2025',  // ‥
      U'\u2026',  // …
      U'\u2030',  // ‰
      U'\u2103',  // ℃
      U'\u22EF',  // ⋯
      U'\u3001',  // 、
      U'\u3002',  // 。
      U'\u3005',  // 々
      U'\u3009',  // 〉
      U'\u300B',  // 》
      U'\u300D',  // 」
      U'\u300F',  // 』
      U'\u3011',  // 】
      U'\u3015',  // 〕
      U'\u3017',  // 〗
      U'\u3019',  // 〙
      U'\u301B',  // 〛
      U'\u301C',  // 〜
      U'\u301E',  // 〞
      U'\u301F',  // 〟
      U'\u30FB',  // ・
      U'\u30FC',  // ー
      U'\uFE50',  // ﹐
      U'\uFE52',  // ﹒
      U'\uFF01',  // ！
      U'\uFF05',  // ％
      U'\uFF09',  // ）
      U'\uFF0C',  // ，
      U'\uFF0E',  // ．
      U'\uFF1A',  // ：
      U'\uFF1B',  // ；
      U'\uFF1F',  // ？
      U'\uFF3D',  // ］
      U'\uFF5D',  // ｝
      U'\uFF5E',  // ～
      U'\uFF60',  // ｠
  });
  std::sort(marks.begin(), marks.end());
  return marks;
}();

constexpr auto kOpening = [] {
  auto marks = std::to_array<char32_t>({
      U'$', U'(', U'[', U'{',
      U'\u00A3',  // £
      U'\u00A5',  // ¥
      U'\u2018',  // ‘
      U'\u201C',  // “
      U'\u20AC',  // €
      U'\u3008',  // 〈
      U'\u300A',  // 《
      U'\u300C',  // 「
      U'\u300E',  // 『
      U'\u3010',  // 【
      U'\u3014',  // 〔
      U'\u3016',  // 〖
      U'\u3018',  // 〘
      U'\u301A',  // 〚
      U'\u301D',  // 〝
      U'\uFF04',  // ＄
      U'\uFF08',  // （
      U'\uFF3B',  // ［
      U'\uFF5B',  // ｛
      U'\uFF5F',  // ｟
      U'\uFFE1',  // ￡
      U'\uFFE5',  // ￥
  });
  std::sort(marks.begin(), marks.end());
  return marks;
}();

// clang-format on

template <size_t N>
bool contains(const std::array<char32_t, N>& sorted, char32_t c) {
  return std::binary_search(sorted.begin(), sorted.end(), c);
}

}  // namespace

bool is_closing_punctuation(char32_t c) { return contains(kClosing, c); }

bool is_opening_punctuation(char32_t c) { return contains(kOpening, c); }

bool is_cjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF)        // radicals
         || (c >= 0x3000 && c <= 0x4DBF)     // symbols, punctuation, kana, bopomofo, extension A
         || (c >= 0x4E00 && c <= 0x9FFF)     // unified ideographs
         || (c >= 0xAC00 && c <= 0xD7AF)     // hangul syllables
         || (c >= 0xF900 && c <= 0xFAFF)     // compatibility ideographs
         || (c >= 0xFE30 && c <= 0xFE4F)     // compatibility forms
         || (c >= 0xFF00 && c <= 0xFFEF)     // full-width and half-width forms
         || (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

bool is_break_space(char32_t c) { return c == U' '; }

bool can_break_between(char32_t before, char32_t after) {
  // A space belongs to the line it ends, so the break comes after it, not before.
  if (is_break_space(after)) return false;
  if (is_closing_punctuation(after) || is_opening_punctuation(before)) return false;
  // Dashes come in pairs that must stay on one line.
  if (before == U'\u2014' && after == U'\u2014') return false;
  if (is_break_space(before)) return true;
  if (before == U'\u2014' || after == U'\u2014') return true;
  return is_cjk(before) || is_cjk(after);
}

}  // namespace engine
