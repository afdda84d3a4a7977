#include <gtest/gtest.h>

#include <string>

#include "framework/加群设置.h"

namespace {

const std::string kKey = "5bK2-qD7xW0mR9tLc4Zp8vNe1yHs3uJf";

TEST(JoinGroupSettings, BuildsTheDeepLinkFromTheSettings) {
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

}  // namespace
