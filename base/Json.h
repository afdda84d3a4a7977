// The pieces of canonical JSON text that the save tools print: strings escaped the minimal way
// (quote, backslash, the control characters; everything else, U+2028 and astral characters
// included, stays as UTF-8), and single-precision floats in the number format of ECMAScript's
// number-to-string applied to the shortest digits that read back as the same float32. NaN and
// the infinities, which JSON has no numbers for, become the strings "NaN", "Infinity" and
// "-Infinity".
//
//   std::string out;
//   base::append_json_string(out, "道\n");     // "道\n" with the escape
//   base::append_json_float(out, 0.1f);        // 0.1
//   base::append_json_float(out, 1e-7f);       // 1e-7
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// `text` must be valid UTF-8; it is copied byte for byte apart from the escapes.
void append_json_string(std::string& out, std::string_view text);
void append_json_float(std::string& out, float value);
void append_json_int(std::string& out, int64_t value);

}  // namespace base
