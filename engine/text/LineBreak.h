// Where a line of Chinese text may be broken. Breaks are allowed next to ideographs (and other
// CJK characters) and after spaces; never before a closing mark such as "，。！？）」』、；：…",
// never after an opening one such as "（「『", never inside "——", and never inside a run of
// Latin letters and digits, so words and numbers stay whole. The layout asks this for every
// pair of neighbouring characters and falls back to splitting anywhere only when a single
// unbreakable stretch is wider than the line.
//
//   can_break_between(U'好', U'，')   // false: "，" may not start a line
//   can_break_between(U'，', U'世')   // true
#pragma once

namespace engine {

// Marks that may not begin a line: Chinese and Latin closing punctuation, closing brackets and
// quotes, the ellipsis, percent signs.
bool is_closing_punctuation(char32_t c);

// Marks that may not end a line: opening brackets and quotes, currency signs before amounts.
bool is_opening_punctuation(char32_t c);

// Ideographs, kana, hangul, CJK symbols and full-width forms: a line may break on either side.
bool is_cjk(char32_t c);

// Spaces at which a line may break; they are dropped at the end of a wrapped line.
bool is_break_space(char32_t c);

// Whether a line may end after `before` and the next one start with `after`.
bool can_break_between(char32_t before, char32_t after);

}  // namespace engine
