/*
 * Builds each message into one complete line, then hands it to stderr, the file and the listener
 * under a single mutex, so lines logged by different threads do not mix. Opening a file or
 * changing the listener takes the same mutex and can happen while other threads log.
 */
#include "engine/runtime/Log.h"

#include <cerrno>
#include <cstring>

#include "base/Format.h"

namespace engine {

namespace {

std::string_view level_word(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace

Log::~Log() {
  if (m_file) std::fclose(m_file);
}

base::Result<void> Log::open_file(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    std::filesystem::path previous = file;
    previous += ".1";
    // Replaces an older ".1", so one previous log is kept.
    std::filesystem::rename(file, previous, error);
  }
  std::FILE* f = std::fopen(file.c_str(), "w");
  if (!f) return base::fail(base::format("cannot write the log {0}: {1}", file.string(), std::strerror(errno)));
  // Taken only once the new file is open: a failed open leaves the current one in use.
  std::lock_guard lock(m_mutex);
  if (m_file) std::fclose(m_file);
  m_file = f;
  return {};
}

void Log::set_listener(Listener listener) {
  std::lock_guard lock(m_mutex);
  m_listener = std::move(listener);
}

void Log::write(LogLevel level, std::string_view message) {
  base::CivilTime t = m_clock.local_now();
  std::string line = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} [{}] ", t.year, t.month, t.day, t.hour,
                                 t.minute, t.second, t.millisecond, level_word(level));
  line += message;
  line += '\n';
  std::lock_guard lock(m_mutex);
  if (m_echo == LogEcho::Stderr) std::fwrite(line.data(), 1, line.size(), stderr);
  if (m_file) {
    std::fwrite(line.data(), 1, line.size(), m_file);
    // Flushed per line, so a crash of the process does not lose lines already logged.
    std::fflush(m_file);
  }
  // The listener gets the line without its final line feed.
  if (m_listener) m_listener(level, message, std::string_view(line).substr(0, line.size() - 1));
}

}  // namespace engine
