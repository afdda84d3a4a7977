/*
 * Turns the settings text into an AdSettings, or into an error naming the source and, for a bad
 * line, its number. Each setting line is matched against kFields, which ties a name to its length
 * and its member, and seen records which entries have been set. The first problem ends the parse,
 * so a caller gets a complete AdSettings or none.
 */
#include "ads/AdSettings.h"

#include <array>
#include <optional>

#include "base/Format.h"
#include "base/Text.h"

namespace {

struct Field {
  std::string_view name;
  size_t length;
  std::string AdSettings::*member;
};

constexpr std::array<Field, 3> kFields{{
    {"REWARD_VIDEO_AD_PLACEMENT_ID", 14, &AdSettings::placement_id},
    {"AD_APP_ID", 14, &AdSettings::app_id},
    {"AD_APP_KEY", 32, &AdSettings::app_key},
}};

// True for an empty string as well; the length check beside the call is what refuses an empty
// value.
bool lowercase_hex(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

base::Result<AdSettings> parse_ad_settings(std::string_view text, std::string_view source) {
  AdSettings settings;
  std::array<bool, kFields.size()> seen{};
  size_t line_number = 0;
  for (const std::string& raw : base::split(text, '\n')) {
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // text.
    ++line_number;
    std::string_view line = base::trim(raw);
    // Only a leading # makes a comment: one after a value counts as part of the value and fails
    // its check.
    if (line.empty() || line.front() == '#') continue;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return base::fail(base::format("{0} line {1}: expected NAME = value", source, line_number));
    std::string_view name = base::trim(line.substr(0, equals));
    std::string_view value = base::trim(line.substr(equals + 1));
    std::optional<size_t> index;
    for (size_t i = 0; i < kFields.size(); ++i)
      if (kFields[i].name == name) index = i;
    if (!index)
      return base::fail(base::format("{0} line {1}: unknown setting \"{2}\"", source, line_number, name));
    const Field& field = kFields[*index];
    if (seen[*index])
      return base::fail(base::format("{0} line {1}: {2} is set twice", source, line_number, name));
    // The message gives the value's length, never the value: this may be the key.
    if (value.size() != field.length || !lowercase_hex(value))
      return base::fail(base::format("{0} line {1}: {2} must be {3} lowercase hexadecimal characters "
                                     "(found {4} characters{5})",
                                     source, line_number, name, field.length, value.size(),
                                     lowercase_hex(value) ? "" : ", not all of them 0-9 or a-f"));
    settings.*field.member = std::string(value);
    seen[*index] = true;
  }
  for (size_t i = 0; i < kFields.size(); ++i)
    if (!seen[i]) return base::fail(base::format("{0}: {1} is missing", source, kFields[i].name));
  return settings;
}
