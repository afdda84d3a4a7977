// UTF-8 decoding for the text subsystem. Texts come from tables, templates and saves, so they may
// hold broken byte sequences; every step here turns a bad byte into U+FFFD and moves on by one
// byte, so a malformed string is drawn with a replacement mark instead of crashing or looping.
//
//   for (size_t i = 0; i < s.size();) {
//     Utf8Char c = decode_utf8(s, i);
//     use(c.code_point);
//     i += c.length;
//   }
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
  char32_t code_point = 0;
  uint32_t length = 0;  // bytes consumed, at least 1 when position < text.size()
};

// Decodes the character that starts at `position`. Overlong forms, surrogates, values past
// U+10FFFF and truncated sequences decode as U+FFFD with length 1.
Utf8Char decode_utf8(std::string_view text, size_t position);

// Appends the UTF-8 form of a code point (U+FFFD for values that have none).
void append_utf8(std::string& out, char32_t code_point);

// The character of a \uXXXX escape, read from the text right after its "\u": four hexadecimal
// digits (either case) that do not name a surrogate, or the reason they are not. The script
// driver's and the templates' quoted texts share it.
base::Result<char32_t> decode_unicode_escape(std::string_view digits);

}  // namespace engine
