/*
 * Both functions escape through base::append_json_string; the object writer puts a comma before
 * each pair after the first, so an empty map yields {}.
 */
#include "ads/AdJson.h"

#include "base/Json.h"

std::string ad_json_string(std::string_view text) {
  std::string out;
  base::append_json_string(out, text);
  return out;
}

std::string ad_json_object(const AdCallbackInfo& info) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : info) {
    if (!first) out += ',';
    first = false;
    base::append_json_string(out, key);
    out += ':';
    base::append_json_string(out, value);
  }
  out += '}';
  return out;
}
