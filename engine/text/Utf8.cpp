/*
 * Converts between UTF-8 bytes and code points one character per call, with no state kept between
 * calls. Decoding takes the length from the lead byte, folds in the continuation bytes six bits at
 * a time and checks the finished value last; encoding does the reverse. The escape reader turns
 * hexadecimal digits into a code point that the encoder can write without replacing it.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8Char decode_utf8(std::string_view text, size_t position) {
  // The length is 0 here, so a loop has to test the position itself: stepping by the length would
  // never end.
  if (position >= text.size()) return {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + position;
  const size_t available = text.size() - position;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return {lead, 1};

  uint32_t length = 0;
  char32_t code_point = 0;
  // The smallest value that needs this many bytes. The pair C0 80 folds to 0, which is below 0x80,
  // so it is refused as overlong.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code_point = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code_point = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code_point = lead & 0x07, minimum = 0x10000;
  } else {
    return {kReplacementCharacter, 1};
  }
  // Checked before the loop, which would otherwise read past the end of the view.
  if (available < length) return {kReplacementCharacter, 1};
  for (uint32_t i = 1; i < length; ++i) {
    // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh: E4 41
    // gives U+FFFD, then "A".
    if (!is_continuation(bytes[i])) return {kReplacementCharacter, 1};
    // For E7 81 B5 the value goes 0x7, 0x1C1, 0x7075.
    code_point = (code_point << 6) | (bytes[i] & 0x3F);
  }
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return {kReplacementCharacter, 1};
  return {code_point, length};
}

void append_utf8(std::string& out, char32_t code_point) {
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
    code_point = kReplacementCharacter;
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

base::Result<char32_t> decode_unicode_escape(std::string_view digits) {
  uint32_t code_point = 0;
  for (size_t i = 0; i < 4; ++i) {
    // Text that ends early reads as a zero byte, which fails like any other bad digit. Whatever
    // follows the fourth digit is ignored.
    const char h = i < digits.size() ? digits[i] : '\0';
    const int v = (h >= '0' && h <= '9')   ? h - '0'
                  : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                  : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                           : -1;
    if (v < 0) return base::fail("\\u needs four hexadecimal digits");
    code_point = code_point * 16 + static_cast<uint32_t>(v);
  }
  if (code_point >= 0xD800 && code_point <= 0xDFFF)
    return base::fail("\\u names a surrogate, which is not a character");
  return static_cast<char32_t>(code_point);
}

}  // namespace engine
