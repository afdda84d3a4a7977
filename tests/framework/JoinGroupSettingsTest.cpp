/*
 * Checks 加群设置 in both directions: 解析 turns "key = value" text into settings whose 链接 is an app
 * link carrying a percent-encoded web address, and 网页地址 takes such a link apart again to get an
 * https page. Refused text yields an error naming the source and, where one line is at fault, its
 * number; a link without an acceptable page yields an empty optional.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/加群设置.h"

namespace {

// Exactly 32 characters including a hyphen; the refusal cases cut it to 31 or extend it to 33 to
// miss the length by one.
const std::string kKey = "5bK2-qD7xW0mR9tLc4Zp8vNe1yHs3uJf";

TEST(JoinGroupSettings, BuildsTheDeepLinkFromTheSettings) {
  // The carriage return after the host must be dropped, or it would end up inside the link.
  auto s = 加群设置::解析("# comment\n\n主机 = qm.qq.com\r\n群密钥=" + kKey + "\n", "config/加群");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s.value().链接(),
            "mqqopensdkapi://bizAgent/qm/qr?url=http%3A%2F%2Fqm.qq.com%2Fcgi-bin%2Fqm%2Fqr%3Ffrom%3Dapp%26p%3Dandroid"
            "%26jump_from%3Dwebapi%26k%3D" + kKey);
}

TEST(JoinGroupSettings, RefusesWhatCouldChangeTheLink) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string host = "主机 = qm.qq.com\n";
  const std::string key = "群密钥 = " + kKey + "\n";
  const Case cases[] = {
      {host + "群密钥 = " + kKey.substr(1) + "\n", "config/加群:2: \"群密钥\" must be 32 letters, digits or hyphens (31 characters found)"},
      {host + "群密钥 = " + kKey + "x\n", "config/加群:2: \"群密钥\" must be 32 letters, digits or hyphens (33 characters found)"},
      {host + "群密钥 = " + kKey.substr(0, 31) + "&\n", "config/加群:2: \"群密钥\" must be 32 letters, digits or hyphens (32 characters found)"},
      {host + "群密钥 = " + kKey.substr(0, 31) + "%\n", "config/加群:2: \"群密钥\" must be 32 letters, digits or hyphens (32 characters found)"},
      {"主机 = evil.example/x?\n" + key, "config/加群:1: \"主机\" must be a host name, found \"evil.example/x?\""},
      {"主机 = a@b.c\n" + key, "config/加群:1: \"主机\" must be a host name, found \"a@b.c\""},
      {"主机 = qq.com:80\n" + key, "config/加群:1: \"主机\" must be a host name, found \"qq.com:80\""},
      {"主机 = -qq.com\n" + key, "config/加群:1: \"主机\" must be a host name, found \"-qq.com\""},
      {"主机 = \n" + key, "config/加群:1: \"主机\" must be a host name, found \"\""},
      {key, "config/加群: \"主机\" is not set"},
      {host, "config/加群: \"群密钥\" is not set"},
      {host + host + key, "config/加群:2: \"主机\" is set twice"},
      {host + "端口 = 1\n" + key, "config/加群:2: unknown setting \"端口\""},
      {host + "群密钥\n", "config/加群:2: expected \"key = value\", found \"群密钥\""},
  };
  for (const Case& c : cases) {
    auto s = 加群设置::解析(c.text, "config/加群");
    ASSERT_FALSE(s) << c.text;
    EXPECT_EQ(s.error(), c.error);
  }
}

TEST(JoinGroupSettings, TheWebPageOfTheLinkIsAlwaysHttpsOnAHostName) {
  auto s = 加群设置::解析("主机 = qm.qq.com\n群密钥 = " + kKey + "\n", "config/加群");
  ASSERT_TRUE(s) << s.error();
  // The link has to be split at "&" before decoding: the page's own "&" arrives as %26, and
  // decoding first would cut the page off after "from=app".
  EXPECT_EQ(加群设置::网页地址(s.value().链接()),
            "https://qm.qq.com/cgi-bin/qm/qr?from=app&p=android&jump_from=webapi&k=" + kKey);

  const std::string 前 = "mqqopensdkapi://bizAgent/qm/qr?";
  struct Case {
    std::string link;
    std::optional<std::string> page;
  };
  // The scheme matches in either case, and "myurl" must not count as "url". Cut-off or non-hex
  // escapes, such as "%2" at the end or "%zz", give no page at all.
  const Case cases[] = {
      {前 + "url=https%3A%2F%2Fqm.qq.com%2Fa", "https://qm.qq.com/a"},
      {前 + "url=HTTP%3A%2F%2Fqm.qq.com", "https://qm.qq.com"},
      {前 + "x=1&url=http%3A%2F%2Fqm.qq.com%2Fa%3Fk%3D1", "https://qm.qq.com/a?k=1"},
      {前 + "x=1", std::nullopt},
      {"mqqopensdkapi://bizAgent/qm/qr", std::nullopt},
      {前 + "myurl=http%3A%2F%2Fqm.qq.com", std::nullopt},
      {前 + "url=javascript%3Aalert(1)", std::nullopt},
      {前 + "url=file%3A%2F%2F%2Fetc%2Fpasswd", std::nullopt},
      {前 + "url=ftp%3A%2F%2Fqm.qq.com", std::nullopt},
      {前 + "url=http%3A%2F%2Fuser%40evil.example%2F", std::nullopt},
      {前 + "url=http%3A%2F%2Fqm.qq.com%3A8080%2F", std::nullopt},
      {前 + "url=http%3A%2F%2F%2Fpath", std::nullopt},
      {前 + "url=http%3A%2F%2Fqm.qq.com%2F%20--evil", std::nullopt},
      {前 + "url=http%3A%2F%2Fqm.qq.com%2F%0Ax", std::nullopt},
      {前 + "url=http%3A%2F%2Fqm.qq.com%2", std::nullopt},
      {前 + "url=http%3A%2F%2Fqm.qq.com%zz", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(加群设置::网页地址(c.link), c.page) << c.link;
}

}  // namespace
