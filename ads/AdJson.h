// The JSON text the advert service writes into its log lines: a string, and a string-keyed map as
// an object, with the escapes of base/Json.h. Non-ASCII text stays UTF-8; quotes, backslashes and
// control characters are escaped, so an SDK message can never break a log line apart.
//
//   ad_json_string("bad \"id\"")          // "\"bad \\\"id\\\"\""
//   ad_json_object({{"network", "x"}})    // {"network":"x"}
#pragma once

#include <string>
#include <string_view>

#include "ads/RewardedVideoSdk.h"

std::string ad_json_string(std::string_view text);
std::string ad_json_object(const AdCallbackInfo& info);
