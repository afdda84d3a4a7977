// The three identifiers the advertising service issued for this application: the rewarded-video
// placement, the application id and the application key. They are settings of the build, kept in
// the text asset "config/ads" (one `NAME = value` line each, `#` comments) and read once. The
// key is handed to the SDK and nowhere else: no message of this file, and no log line of the
// game, ever contains it.
//
//   base::Result<AdSettings> s = parse_ad_settings(text, "config/ads");
//   if (!s) throw base::DataError(s.error());      // says what is wrong, never the key
//   sdk.initialise(s->app_id, s->app_key);
#pragma once

#include <string>
#include <string_view>

#include "base/Result.h"

struct AdSettings {
  std::string placement_id;  // REWARD_VIDEO_AD_PLACEMENT_ID: 14 lowercase hexadecimal characters
  std::string app_id;        // AD_APP_ID: 14 lowercase hexadecimal characters
  std::string app_key;       // AD_APP_KEY: 32 lowercase hexadecimal characters
};

// The asset that holds them.
inline constexpr std::string_view kAdSettingsAsset = "config/ads";

// Reads the settings text. Each of REWARD_VIDEO_AD_PLACEMENT_ID, AD_APP_ID and AD_APP_KEY must
// appear exactly once with a value of its form; other names are refused (a misspelt name would
// otherwise leave a setting missing without saying why). `source` names the text in messages.
base::Result<AdSettings> parse_ad_settings(std::string_view text, std::string_view source);
