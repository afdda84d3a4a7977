#include "ads/AdJson.h"

#include <fmt/format.h>

std::string ad_json_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20)
          out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        else
          out += c;
    }
  }
  out += '"';
  return out;
}

std::string ad_json_object(const AdCallbackInfo& info) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : info) {
    if (!first) out += ',';
    first = false;
    out += ad_json_string(key);
    out += ':';
    out += ad_json_string(value);
  }
  out += '}';
  return out;
}
