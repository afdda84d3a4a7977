#include "base/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/Format.h"

namespace base {

namespace {

std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string file_name_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string describe(const char* step, const std::string& path, int error) {
  return format("{0} {1}: {2}", step, path, std::strerror(error));
}

Failure read_failure(ReadFailure kind, ReadFailure* why, std::string message) {
  if (why) *why = kind;
  return fail(std::move(message));
}

// Every name in this process is new: the pid tells processes apart, the counter writes.
std::atomic<uint64_t> g_temporary_counter{0};

// How many attempts a write makes at a name nobody holds before it gives up.
constexpr int kTemporaryAttempts = 100;

}  // namespace

int FileOps::open_for_write(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  return fd < 0 ? errno : 0;
}

int FileOps::write(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

int FileOps::sync(int fd) { return ::fsync(fd) < 0 ? errno : 0; }
int FileOps::close(int fd) { return ::close(fd) < 0 ? errno : 0; }
int FileOps::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) < 0 ? errno : 0;
}
int FileOps::sync_directory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int result = ::fsync(fd) < 0 ? errno : 0;
  ::close(fd);
  return result;
}
int FileOps::remove(const std::string& path) { return ::unlink(path.c_str()) < 0 ? errno : 0; }

FileOps& FileOps::system() {
  static FileOps ops;
  return ops;
}

std::string temporary_prefix_for(const std::string& path) { return path + ".tmp"; }

std::string write_target_of(const std::string& path) {
  std::string current = path;
  // The same bound on a chain of links as the kernel's; a loop replaces the last link reached.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char target[PATH_MAX];
    ssize_t n = ::readlink(current.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return current;
    std::string next(target, static_cast<size_t>(n));
    current = next.front() == '/' ? next : directory_of(current) + "/" + next;
  }
  return current;
}

int remove_stale_temporaries(const std::string& path) {
  int removed = 0;
  auto sweep = [&](const std::string& file) {
    const std::string directory = directory_of(file);
    const std::string prefix = file_name_of(temporary_prefix_for(file));
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (!name.starts_with(prefix)) continue;
      const std::string full = directory + "/" + name;
      struct stat st {};
      if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
  };
  sweep(path);
  if (const std::string target = write_target_of(path); target != path) sweep(target);
  return removed;
}

namespace {
std::atomic<DurableWriteListener> g_listener{nullptr};
}  // namespace

void set_durable_write_listener(DurableWriteListener listener) { g_listener.store(listener); }
DurableWriteListener durable_write_listener() { return g_listener.load(); }

Result<void> write_file_durably(const std::string& path, std::span<const uint8_t> bytes, FileOps& ops) {
  const std::string target = write_target_of(path);
  const std::string prefix = temporary_prefix_for(target);
  std::string temporary;
  int fd = -1;
  int opened = EEXIST;
  for (int attempt = 0; attempt < kTemporaryAttempts && opened == EEXIST; ++attempt) {
    temporary = format("{0}-{1}-{2}", prefix, static_cast<long>(::getpid()), g_temporary_counter++);
    opened = ops.open_for_write(temporary, fd);
  }
  if (opened) return fail(describe("cannot create", temporary, opened));
  auto abandon = [&](const char* step, int e) {
    ops.close(fd);
    ops.remove(temporary);
    return fail(describe(step, temporary, e));
  };
  if (int e = ops.write(fd, bytes.data(), bytes.size())) return abandon("cannot write", e);
  if (int e = ops.sync(fd)) return abandon("cannot sync", e);
  if (int e = ops.close(fd)) {
    ops.remove(temporary);
    return fail(describe("cannot close", temporary, e));
  }
  if (int e = ops.rename(temporary, target)) {
    ops.remove(temporary);
    return fail(describe("cannot replace", target, e));
  }
  // The new file is in place; without the directory sync a power cut could still bring back
  // the old one, so the caller hears of it, but nothing is lost either way.
  if (int e = ops.sync_directory(directory_of(target)))
    return fail(describe("cannot sync directory of", target, e));
  if (int e = ops.sync_directory(directory_of(path)))
    return fail(describe("cannot sync directory of", path, e));
  if (DurableWriteListener listener = durable_write_listener()) listener(path);
  return {};
}

Result<void> write_file_in_place(const std::string& path, std::span<const uint8_t> bytes) {
  FileOps& ops = FileOps::system();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(describe("cannot create", path, errno));
  int e = ops.write(fd, bytes.data(), bytes.size());
  if (!e) e = ops.sync(fd);
  int c = ops.close(fd);
  if (e || c) return fail(describe("cannot write", path, e ? e : c));
  return {};
}

Result<std::string> move_aside(const std::string& path, const std::string& stamp) {
  const std::string base_name = path + ".damaged-" + stamp;
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::string candidate = attempt == 1 ? base_name : base_name + "-" + std::to_string(attempt);
    // link() refuses an existing target, so nothing is ever overwritten; then drop the old name.
    if (::link(path.c_str(), candidate.c_str()) == 0) {
      if (::unlink(path.c_str()) < 0) return fail(describe("cannot remove", path, errno));
      FileOps::system().sync_directory(directory_of(path));
      return candidate;
    }
    if (errno != EEXIST) return fail(describe("cannot move aside", path, errno));
  }
  return fail("cannot move aside " + path + ": no free name");
}

Result<std::string> read_file(const std::string& path, ReadFailure* why, size_t cap) {
  if (why) *why = ReadFailure::None;
  // The kind of file is asked before anything opens it: opening a device can do things, and
  // opening a FIFO for reading waits for a writer.
  struct stat st {};
  if (::stat(path.c_str(), &st) < 0) {
    // ENOTDIR: a file stands where a directory of the path should be, so this file is not there.
    if (errno == ENOENT || errno == ENOTDIR) return read_failure(ReadFailure::NotFound, why, "not found");
    return read_failure(ReadFailure::Unreadable, why, describe("cannot read", path, errno));
  }
  auto not_regular = [&] {
    return read_failure(ReadFailure::NotRegular, why,
                        format("cannot read {0}: {1}", path,
                               S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file"));
  };
  auto too_large = [&] {
    return read_failure(ReadFailure::TooLarge, why, format("cannot read {0}: it is larger than {1} MB", path, cap >> 20));
  };
  if (!S_ISREG(st.st_mode)) return not_regular();
  if (static_cast<uint64_t>(st.st_size) > cap) return too_large();
  // O_NONBLOCK: should the file have been swapped for a FIFO since, the open does not wait.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return read_failure(ReadFailure::NotFound, why, "not found");
    return read_failure(ReadFailure::Unreadable, why, describe("cannot open", path, errno));
  }
  if (::fstat(fd, &st) < 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return not_regular();
  }
  std::string out;
  out.resize(static_cast<size_t>(st.st_size));
  size_t used = 0;
  for (;;) {
    // One byte beyond the cap is room enough to see that a growing file is over it.
    if (used == out.size()) out.resize(std::min(cap + 1, std::max<size_t>(out.size() * 2, 4096)));
    ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return read_failure(ReadFailure::Unreadable, why, describe("cannot read", path, error));
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
    if (used > cap) {
      ::close(fd);
      return too_large();
    }
  }
  ::close(fd);
  out.resize(used);
  return out;
}

}  // namespace base
