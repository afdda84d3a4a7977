// The preference store: typed keys (32-bit integers, single floats, strings) kept in one UTF-8
// text file, `prefs.ini` in the data directory, one `key = type:value` line each
// (`音乐音量 = float:0.5`). Changes are written at the end of the frame in which they were made
// (the frame loop calls flush), through a temporary file that is synced and renamed over the
// old one, so a crash leaves either the old file or the new one. A file with bad lines keeps
// every good one: the original is moved aside ("prefs.ini.damaged-20240501-120000"), the bad
// lines are dropped, the good ones written back, and `repair_note` says what happened. A write
// that fails is tried again at the next change and at the last flush before quitting. Main
// thread only.
//
//   if (!prefs.has_key("永久通用点")) prefs.set_int("永久通用点", 1);
//   float volume = prefs.get_float("音乐", 5.0f);
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Result.h"
#include "engine/runtime/Log.h"

namespace engine {

class Preferences {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // An empty store that is never written (tools and tests that need no file).
  Preferences() = default;
  // Reads `file` if it exists. `log` reports a damaged file; `clock` stamps its new name.
  enum class Mode { ReadWrite, ReadOnly };
  Preferences(std::filesystem::path file, Log& log, const Clock& clock, Mode mode = Mode::ReadWrite);

  bool has_key(std::string_view key) const;
  // A key that is absent or holds another type gives the fallback.
  int32_t get_int(std::string_view key, int32_t fallback = 0) const;
  float get_float(std::string_view key, float fallback = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const;

  void set_int(std::string_view key, int32_t value) { set(key, value); }
  void set_float(std::string_view key, float value) { set(key, value); }
  void set_string(std::string_view key, std::string_view value) { set(key, std::string(value)); }
  void delete_key(std::string_view key);
  void delete_all();

  // Writes the file if something changed since the last write. A failed write is returned
  // once; the next change, or flush_before_quit, tries again.
  base::Result<void> flush();
  // Writes whatever has not reached the file yet, even after a failure with no change since.
  base::Result<void> flush_before_quit();
  // True while some change has not reached the file.
  bool changed() const { return m_unsaved; }
  // Counts the changes since the store was opened (a value set to what it holds is none), so
  // that whoever follows a few keys can tell in one comparison whether to read them again.
  uint64_t revision() const { return m_revision; }
  const std::filesystem::path& file() const { return m_file; }
  // Empty, or what was wrong with the file when it was read (bad lines dropped, or unreadable).
  const std::string& repair_note() const { return m_repair_note; }

  // The file's text for the current values, and the reverse (a failure names the line).
  static std::string serialize(const std::map<std::string, Value, std::less<>>& values);
  static base::Result<std::map<std::string, Value, std::less<>>> parse(std::string_view text);
  // Every line that reads; each one that does not is described in `bad` ("line 3: …").
  static std::map<std::string, Value, std::less<>> parse_good_lines(std::string_view text,
                                                                     std::vector<std::string>& bad);

 private:
  void set(std::string_view key, Value value);

  std::filesystem::path m_file;
  std::map<std::string, Value, std::less<>> m_values;
  bool m_unsaved = false;  // the file lags behind the values
  bool m_attempt = false;  // the next flush tries to write (cleared by a failure until a change)
  bool m_read_only = false;
  std::string m_repair_note;
  uint64_t m_revision = 0;
};

}  // namespace engine
