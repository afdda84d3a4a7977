/*
 * Checks parse_ad_settings from both sides: it accepts the ads.ini under the assets directory and
 * a hand-built text, and it refuses each malformed text with one exact message. The table of bad
 * cases is built on settings(), so the line numbers in the expected messages hold only while the
 * layout of that text stays as it is.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdSettings.h"

namespace {

const std::string kKey = "0123456789abcdef0123456789abcdef";

std::string settings(const std::string& placement, const std::string& id, const std::string& key) {
  return "# comment\n\nREWARD_VIDEO_AD_PLACEMENT_ID = " + placement + "\r\nAD_APP_ID=" + id + "\n  AD_APP_KEY =\t" +
         key + "  \n";
}

TEST(AdSettings, TheShippedSettingsAreWellFormed) {
  std::ifstream in(std::string(XIUXIAN_ASSETS) + "/config/ads.ini", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  base::Result<AdSettings> s = parse_ad_settings(text.str(), kAdSettingsAsset);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->placement_id.size(), 14u);
  EXPECT_EQ(s->app_id.size(), 14u);
  EXPECT_EQ(s->app_key.size(), 32u);
}

TEST(AdSettings, ReadsTheThreeIdentifiers) {
  base::Result<AdSettings> s = parse_ad_settings(settings("abcdef01234567", "0000000000000f", kKey), "t");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->placement_id, "abcdef01234567");
  EXPECT_EQ(s->app_id, "0000000000000f");
  EXPECT_EQ(s->app_key, kKey);
}

TEST(AdSettings, RefusesWhatIsNotOfItsFormAndNeverQuotesTheKey) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The right length but with capitals, so the character check must refuse it, not the length
  // check.
  const std::string badkey_upper = "0123456789ABCDEF0123456789abcdef";
  // One character short, and also a prefix of kKey, so searching a message for it also catches
  // kKey printed without its last character.
  const std::string badkey_short = "0123456789abcdef0123456789abcde";
  const std::vector<Case> cases = {
      {settings("abcdef0123456", "0000000000000f", kKey),
       "t line 3: REWARD_VIDEO_AD_PLACEMENT_ID must be 14 lowercase hexadecimal characters (found 13 characters)"},
      {settings("abcdef01234567", "0000000000000g", kKey),
       "t line 4: AD_APP_ID must be 14 lowercase hexadecimal characters (found 14 characters, not all of them 0-9 "
       "or a-f)"},
      {settings("abcdef01234567", "0000000000000f", badkey_upper),
       "t line 5: AD_APP_KEY must be 32 lowercase hexadecimal characters (found 32 characters, not all of them 0-9 "
       "or a-f)"},
      {settings("abcdef01234567", "0000000000000f", badkey_short),
       "t line 5: AD_APP_KEY must be 32 lowercase hexadecimal characters (found 31 characters)"},
      {"AD_APP_ID = 0000000000000f\nAD_APP_KEY = " + kKey + "\n", "t: REWARD_VIDEO_AD_PLACEMENT_ID is missing"},
      {settings("abcdef01234567", "0000000000000f", kKey) + "AD_APP_KEY = " + kKey + "\n",
       "t line 6: AD_APP_KEY is set twice"},
      {settings("abcdef01234567", "0000000000000f", kKey) + "AD_APP_SECRET = " + kKey + "\n",
       "t line 6: unknown setting \"AD_APP_SECRET\""},
      {settings("abcdef01234567", "0000000000000f", kKey) + kKey + "\n", "t line 6: expected NAME = value"},
      {"", "t: REWARD_VIDEO_AD_PLACEMENT_ID is missing"},
  };
  for (const Case& c : cases) {
    base::Result<AdSettings> s = parse_ad_settings(c.text, "t");
    ASSERT_FALSE(s) << c.message;
    EXPECT_EQ(s.error(), c.message);
    for (const std::string& key : {kKey, badkey_upper, badkey_short}) EXPECT_EQ(s.error().find(key), std::string::npos);
  }
}

}  // namespace
