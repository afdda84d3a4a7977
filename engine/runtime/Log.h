// The log: one line per message, "2024-05-01 12:00:00.016 [error] " followed by the message's
// own text unchanged, written to stderr and to `xiuxian.log` in the data directory (the previous
// run's file is kept as `xiuxian.log.1`). The time is the engine's clock, so `--now` stamps the
// lines too. Safe to call from any thread.
//
//   log.info("data directory: " + dir.string());
//   log.error(base::format("{0}: {1}", context, error));
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "engine/runtime/Clock.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

enum class LogEcho { Stderr, Quiet };

class Log {
 public:
  explicit Log(const Clock& clock, LogEcho echo = LogEcho::Stderr) : m_clock(clock), m_echo(echo) {}
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Starts writing to `file` as well; an existing file is first renamed to "<file>.1".
  base::Result<void> open_file(const std::filesystem::path& file);

  void info(std::string_view message) { write(LogLevel::Info, message); }
  void warning(std::string_view message) { write(LogLevel::Warning, message); }
  void error(std::string_view message) { write(LogLevel::Error, message); }
  void write(LogLevel level, std::string_view message);

  // Every line as written (with its prefix) also goes to the listener: tests read the log here.
  // It is called with the log's lock held, so it must not write to the log itself.
  using Listener = std::function<void(LogLevel level, std::string_view message, std::string_view line)>;
  void set_listener(Listener listener);

 private:
  const Clock& m_clock;
  LogEcho m_echo;
  std::mutex m_mutex;
  std::FILE* m_file = nullptr;
  Listener m_listener;
};

}  // namespace engine
