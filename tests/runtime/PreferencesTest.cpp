/*
 * Takes preferences through their full round: typed values are set in memory, flush() writes them,
 * and a new object on the same path reads them back. The fixture supplies a temporary directory, a
 * listener that collects log messages, and a fixed clock, whose time appears in the name of a
 * damaged file moved aside. Much of the checking is about when a flush writes, when it does
 * nothing, and what becomes of a file that is damaged, unreadable or blocked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/DurableFile.h"
#include "base/Text.h"
#include "engine/runtime/Preferences.h"
#include "tests/runtime/TempDir.h"

namespace {

using engine::Preferences;
using testing_support::TempDir;

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() {
    clock.fix_start(*base::parse_civil_time("2024-05-01 12:00:00"));
    log.set_listener([this](engine::LogLevel, std::string_view message, std::string_view) {
      messages.emplace_back(message);
    });
  }
  Preferences open() { return Preferences(dir.path() / "prefs.ini", log, clock); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted to make comparisons
    // stable.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  // Must stay declared before log, which is built from it: members are initialized in declaration
  // order.
  engine::Clock clock;
  engine::Log log{clock, engine::LogEcho::Quiet};
  std::vector<std::string> messages;
};

TEST_F(PreferencesTest, ValuesSurviveTheFileWithTheirTypes) {
  // Key and value contain what the format itself uses, the " = " separator, a backslash and line
  // ends, as well as outer spaces that trimming would lose.
  const std::string awkward_key = "a = b\\c\n d ";
  const std::string awkward_value = " line one\nline two\\ = string:x\r";
  {
    Preferences prefs = open();
    EXPECT_FALSE(prefs.has_key("音乐音量"));
    prefs.set_float("音乐音量", 0.1f);
    prefs.set_float("负", -3.4028235e38f);
    prefs.set_int("永久通用点", -2147483647 - 1);
    prefs.set_string("名字", "");
    prefs.set_string(awkward_key, awkward_value);
    ASSERT_TRUE(prefs.flush().ok());
  }
  // The float is written in short form, 0.1 and not 0.100000001, yet must read back as exactly the
  // same float.
  EXPECT_NE(dir.read("prefs.ini").find("音乐音量 = float:0.1\n"), std::string::npos) << dir.read("prefs.ini");
  Preferences prefs = open();
  EXPECT_EQ(prefs.get_float("音乐音量"), 0.1f);
  EXPECT_EQ(prefs.get_float("负"), -3.4028235e38f);
  EXPECT_EQ(prefs.get_int("永久通用点"), -2147483647 - 1);
  EXPECT_TRUE(prefs.has_key("名字"));
  EXPECT_EQ(prefs.get_string("名字", "x"), "");
  EXPECT_EQ(prefs.get_string(awkward_key), awkward_value);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(files(), std::vector<std::string>{"prefs.ini"});  // no temporary file left behind
}

TEST_F(PreferencesTest, AbsentKeysAndOtherTypesGiveTheFallback) {
  Preferences prefs = open();
  prefs.set_float("音乐", 5.0f);
  // Types are not converted: the stored float 5 read as an int gives the fallback 7, not 5.
  EXPECT_EQ(prefs.get_int("音乐", 7), 7);
  EXPECT_EQ(prefs.get_string("音乐", "无"), "无");
  EXPECT_EQ(prefs.get_float("音效", 5.0f), 5.0f);
  EXPECT_EQ(prefs.get_int("音效"), 0);
  prefs.set_int("音乐", 1);  // a key may change its type
  EXPECT_EQ(prefs.get_int("音乐"), 1);
  EXPECT_EQ(prefs.get_float("音乐", -1), -1);
}

TEST_F(PreferencesTest, OnlyAChangeIsWritten) {
  Preferences prefs = open();
  EXPECT_FALSE(prefs.changed());
  ASSERT_TRUE(prefs.flush().ok());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.ini"));
  prefs.set_int("a", 1);
  ASSERT_TRUE(prefs.flush().ok());
  // With the file gone, a later write is visible as a new file.
  std::filesystem::remove(dir.path() / "prefs.ini");
  prefs.set_int("a", 1);  // the same value again
  // NaN never equals itself, so a plain == would take the second set below for a change and cause
  // a write each time.
  prefs.set_float("nan", NAN);
  ASSERT_TRUE(prefs.flush().ok());
  prefs.set_float("nan", NAN);
  EXPECT_FALSE(prefs.changed());
  prefs.delete_key("absent");
  EXPECT_FALSE(prefs.changed());
  prefs.delete_key("a");
  EXPECT_TRUE(prefs.changed());
  ASSERT_TRUE(prefs.flush().ok());
  EXPECT_EQ(dir.read("prefs.ini"), "nan = float:nan\n");
}

TEST_F(PreferencesTest, ABadLineIsDroppedEveryGoodOneKeptAndTheOriginalMovedAside) {
  // Each entry breaks one rule: among them a bad number, an unknown type, a missing separator or
  // type, an empty key, an int beyond 32 bits, an unknown escape, and bytes that are not UTF-8.
  // The last one stops after two bytes of a three-byte character.
  const std::vector<std::string> bad_lines = {
      "音乐 = float:abc",  "音乐 = double:1", "no separator here", "音乐 = 5",     " = int:1",
      "音乐 = int:99999999999", "音乐 = string:bad\\q", "\xff\xfe",        "音乐 = int:\xe4\xb8",
  };
  for (const std::string& bad : bad_lines) {
    SCOPED_TRACE(bad);
    messages.clear();
    const std::string text = "永久通用点 = int:30\n" + bad + "\n名字 = string:李\n";
    dir.write("prefs.ini", text);
    Preferences prefs = open();
    EXPECT_EQ(prefs.get_int("永久通用点"), 30);
    EXPECT_EQ(prefs.get_string("名字"), "李");
    EXPECT_FALSE(prefs.has_key("音乐"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(prefs.repair_note().find("line 2"), std::string::npos) << prefs.repair_note();
    EXPECT_TRUE(base::is_valid_utf8(prefs.repair_note())) << "an excerpt cut a character";
    // The original is kept, byte for byte, under a new name that is never overwritten; the
    // good lines are written back at once.
    std::vector<std::string> names = files();
    // Opening has only moved the file aside; prefs.ini does not exist again until the flush below,
    // which writes because changed() is already true.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("prefs.ini.damaged-20240501-120000")) << names[0];
    EXPECT_EQ(dir.read(names[0]), text);
    EXPECT_TRUE(prefs.changed());
    ASSERT_TRUE(prefs.flush().ok());
    EXPECT_EQ(dir.read("prefs.ini"), "名字 = string:李\n永久通用点 = int:30\n");
    EXPECT_TRUE(open().repair_note().empty());
    // The clock stands still, so the next round would use the same time in its name, and a
    // leftover file would break the count of one.
    std::filesystem::remove(dir.path() / names[0]);
  }
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver) {
  // A directory under the file's name cannot be read as a file. Unlike a damaged file it is not
  // moved aside, and flush() then reports success without writing.
  std::filesystem::create_directory(dir.path() / "prefs.ini");
  Preferences prefs = open();
  EXPECT_FALSE(prefs.repair_note().empty());
  prefs.set_int("a", 1);
  EXPECT_TRUE(prefs.flush().ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "prefs.ini"));
}

TEST_F(PreferencesTest, CommentsAndBlankLinesAndCarriageReturnsAreRead) {
  // Spaces around the separator are optional, a space after the type's colon is accepted, and the
  // carriage return is not taken as part of the value.
  dir.write("prefs.ini", "# written by hand\r\n\r\n音乐开关=int:1\r\n音效 = float: 2.5\n");
  Preferences prefs = open();
  EXPECT_EQ(prefs.get_int("音乐开关"), 1);
  EXPECT_EQ(prefs.get_float("音效"), 2.5f);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PreferencesTest, AFailedWriteIsReportedOnceAndTriedAgainAtTheNextChangeAndAtQuit) {
  dir.write("prefs.ini", "a = int:1\n");
  Preferences prefs = open();
  prefs.set_int("a", 2);
  // A directory in the way of the file's own name makes the write fail, even for root.
  std::filesystem::rename(dir.path() / "prefs.ini", dir.path() / "kept");
  std::filesystem::create_directory(dir.path() / "prefs.ini");
  base::Result<void> written = prefs.flush();
  EXPECT_FALSE(written.ok());
  EXPECT_NE(written.error().find("cannot write the preferences"), std::string::npos) << written.error();
  EXPECT_TRUE(prefs.changed()) << "a write that failed was taken for done";
  EXPECT_TRUE(prefs.flush().ok());  // reported once, not every frame
  std::filesystem::remove(dir.path() / "prefs.ini");
  // The next change writes everything, the earlier change included.
  prefs.set_int("b", 3);
  ASSERT_TRUE(prefs.flush().ok());
  EXPECT_EQ(dir.read("prefs.ini"), "a = int:2\nb = int:3\n");
  EXPECT_FALSE(prefs.changed());

  // With no change after the failure, the quit tries again.
  std::filesystem::remove(dir.path() / "prefs.ini");
  std::filesystem::create_directory(dir.path() / "prefs.ini");
  prefs.set_int("a", 4);
  EXPECT_FALSE(prefs.flush().ok());
  std::filesystem::remove(dir.path() / "prefs.ini");
  // Succeeds without writing, although the way is free again: the failure was already reported and
  // nothing has changed since. Only flush_before_quit() tries once more, so the value 4 reaches
  // the file there.
  EXPECT_TRUE(prefs.flush().ok());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.ini"));
  ASSERT_TRUE(prefs.flush_before_quit().ok());
  EXPECT_EQ(dir.read("prefs.ini"), "a = int:4\nb = int:3\n");
}

}  // namespace
