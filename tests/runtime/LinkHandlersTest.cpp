// Whether a Linux desktop has a program for a link, asked of a made-up desktop: a directory of
// small shell scripts standing in for xdg-mime and the browsers, as the only PATH.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/runtime/LinkHandlers.h"
#include "engine/runtime/Log.h"
#include "engine/sdl/SdlUrlOpener.h"
#include "tests/runtime/TempDir.h"

namespace {

using engine::XdgLinkHandlers;

class LinkHandlersTest : public ::testing::Test {
 protected:
  // An executable script `name` in the made-up PATH.
  void program(const std::string& name, const std::string& body) {
    const std::filesystem::path file = bin.write(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  bool handles(const std::string& scheme, const std::string& browser = {}) {
    return XdgLinkHandlers({bin.path().string(), browser}).has_handler(scheme);
  }

  testing_support::TempDir bin;
};

// xdg-mime of a desktop whose only default is a browser for web links; it answers only the
// exact question the game asks.
const char* kXdgMimeWithABrowser =
    "[ \"$1 $2\" = \"query default\" ] || exit 2\n"
    "case \"$3\" in x-scheme-handler/https|x-scheme-handler/http) echo browser.desktop ;; esac\n";

TEST_F(LinkHandlersTest, ASchemeCountsOnlyWithAProgramForIt) {
  struct Case {
    const char* what;
    const char* xdg_mime;  // null: none on PATH
    const char* other;     // another program on PATH, or null
    std::string browser;   // $BROWSER
    bool https, deep_link;
  };
  const Case cases[] = {
      {"nothing installed", nullptr, nullptr, "", false, false},
      {"a default browser", kXdgMimeWithABrowser, nullptr, "", true, false},
      {"a handler for the client's links", "echo client.desktop\n", nullptr, "", true, true},
      {"xdg-mime that knows nothing", "exit 0\n", nullptr, "", false, false},
      {"xdg-mime that fails", "echo client.desktop\nexit 4\n", nullptr, "", false, false},
      {"no xdg-mime, Debian's browser alternative", nullptr, "x-www-browser", "", true, false},
      {"no xdg-mime, $BROWSER on PATH", nullptr, "mybrowser", "missing:mybrowser %s", true, false},
      {"no xdg-mime, $BROWSER not installed", nullptr, nullptr, "mybrowser", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(bin.path());
    std::filesystem::create_directories(bin.path());
    if (c.xdg_mime) program("xdg-mime", c.xdg_mime);
    if (c.other) program(c.other, "exit 0\n");
    EXPECT_EQ(handles("https", c.browser), c.https);
    EXPECT_EQ(handles("mqqopensdkapi", c.browser), c.deep_link);
  }
}

TEST_F(LinkHandlersTest, AMalformedSchemeIsNeverAskedAbout) {
  // xdg-mime that would say yes to anything, and leaves a mark when it runs.
  program("xdg-mime", "touch \"$(dirname \"$0\")/ran\"\necho any.desktop\n");
  for (const char* scheme : {"", "x y", "../x", "a;b", "HTTPS", "1abc"}) {
    EXPECT_FALSE(handles(scheme)) << scheme;
  }
  EXPECT_FALSE(std::filesystem::exists(bin.path() / "ran"));
  EXPECT_TRUE(handles("mqqopensdkapi"));
}

// The window's opener asks before it hands a link over; a "no" opens nothing and says so.
struct Refusing final : engine::LinkHandlers {
  std::vector<std::string>* asked;
  explicit Refusing(std::vector<std::string>* a) : asked(a) {}
  bool has_handler(std::string_view scheme) override {
    asked->emplace_back(scheme);
    return false;
  }
};

TEST(SdlUrlOpener, ALinkNothingHandlesIsNotOpened) {
  std::vector<std::string> asked, lines;
  engine::Clock clock;
  engine::Log log(clock, engine::LogEcho::Quiet);
  log.set_listener([&](engine::LogLevel, std::string_view line, std::string_view) { lines.emplace_back(line); });
  engine::SdlUrlOpener opener(std::make_unique<Refusing>(&asked));
  EXPECT_FALSE(opener.open("mqqopensdkapi://bizAgent/qm/qr?url=x", log));
  EXPECT_EQ(asked, std::vector<std::string>{"mqqopensdkapi"});
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("not opened"), std::string::npos) << lines.back();
}

}  // namespace
