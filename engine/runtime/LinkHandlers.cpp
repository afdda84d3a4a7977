#include "engine/runtime/LinkHandlers.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/runtime/UrlOpener.h"

#if !defined(__EMSCRIPTEN__) && (defined(__unix__) || defined(__APPLE__))
#define XIUXIAN_SPAWNS_PROGRAMS 1
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;
#endif

namespace engine {

namespace {

#if defined(XIUXIAN_SPAWNS_PROGRAMS)

// xdg-mime reads a few small files; one that hangs is not waited on longer than this.
constexpr int kAnswerMilliseconds = 3000;
// A desktop entry's name; anything longer is cut.
constexpr size_t kAnswerBytes = 4096;

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  while (true) {
    const size_t at = text.find(separator);
    parts.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

bool is_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_executable_file(const std::string& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

// The program's file in the first directory of `path` that has it. An empty entry (the current
// directory, for a shell) is skipped: a link never starts a program from wherever the game was
// started.
std::string find_program(const std::string& path, std::string_view name) {
  if (name.find('/') != std::string_view::npos) {
    std::string file(name);
    return file.front() == '/' && is_executable_file(file) ? file : std::string();
  }
  for (const std::string& directory : split(path, ':')) {
    if (directory.empty() || directory.front() != '/') continue;
    std::string file = directory + "/" + std::string(name);
    if (is_executable_file(file)) return file;
  }
  return {};
}

// Runs `program` with `arguments` as they are (no shell), nothing on its input and its errors
// dropped; what it printed when it ended well, or nothing when it could not run, failed or
// took too long.
std::optional<std::string> answer_of(const std::string& program, const std::vector<std::string>& arguments) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return std::nullopt;
  ::fcntl(pipe_ends[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(pipe_ends[1], F_SETFD, FD_CLOEXEC);  // dup2 onto 1 below clears it for the child's copy
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  if (spawned != 0) {
    ::close(pipe_ends[0]);
    return std::nullopt;
  }
  std::string out;
  bool in_time = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMilliseconds);
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      in_time = false;
      break;
    }
    pollfd readable{pipe_ends[0], POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {  // too late, or the pipe failed: either way no answer
      in_time = false;
      break;
    }
    char buffer[512];
    const ssize_t got = ::read(pipe_ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out.append(buffer, std::min(static_cast<size_t>(got), kAnswerBytes - std::min(kAnswerBytes, out.size())));
  }
  ::close(pipe_ends[0]);
  if (!in_time) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!in_time || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

#endif

}  // namespace

XdgLinkHandlers::Environment XdgLinkHandlers::current_environment() {
  Environment environment;
  if (const char* path = std::getenv("PATH")) environment.path = path;
  if (const char* browser = std::getenv("BROWSER")) environment.browser = browser;
  return environment;
}

bool XdgLinkHandlers::has_handler(std::string_view scheme) {
#if defined(XIUXIAN_SPAWNS_PROGRAMS)
  if (scheme.empty() || url_scheme(std::string(scheme) + ":") != scheme) return false;
  if (const std::string xdg_mime = find_program(m_environment.path, "xdg-mime"); !xdg_mime.empty()) {
    std::optional<std::string> entry = answer_of(xdg_mime, {"query", "default", "x-scheme-handler/" + std::string(scheme)});
    if (entry) {
      for (char c : *entry)
        if (!is_whitespace(c)) return true;
    }
  }
  if (scheme != "http" && scheme != "https") return false;
  // $BROWSER's commands are "program" or "program %s"; one that exists is enough.
  for (const std::string& command : split(m_environment.browser, ':')) {
    const std::string program = command.substr(0, command.find(' '));
    if (!program.empty() && !find_program(m_environment.path, program).empty()) return true;
  }
  for (std::string_view browser : {"x-www-browser", "www-browser"})
    if (!find_program(m_environment.path, browser).empty()) return true;
  return false;
#else
  (void)scheme;
  return false;
#endif
}

}  // namespace engine
