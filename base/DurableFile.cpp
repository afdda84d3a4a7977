#include "base/DurableFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/Format.h"

namespace base {

namespace {

std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string describe(const char* step, const std::string& path, int error) {
  return format("{0} {1}: {2}", step, path, std::strerror(error));
}

}  // namespace

int FileOps::open_for_write(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

std::string temporary_path_for(const std::string& path) { return path + ".tmp"; }

Result<void> write_file_durably(const std::string& path, std::span<const uint8_t> bytes, FileOps& ops) {
  const std::string temporary = temporary_path_for(path);
  int fd = -1;
  if (int e = ops.open_for_write(temporary, fd)) return fail(describe("cannot create", temporary, e));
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
  if (int e = ops.rename(temporary, path)) {
    ops.remove(temporary);
    return fail(describe("cannot replace", path, e));
  }
  // The new file is in place; without the directory sync a power cut could still bring back
  // the old one, so the caller hears of it, but nothing is lost either way.
  if (int e = ops.sync_directory(directory_of(path)))
    return fail(describe("cannot sync directory of", path, e));
  return {};
}

Result<void> write_file_in_place(const std::string& path, std::span<const uint8_t> bytes) {
  FileOps& ops = FileOps::system();
  int fd = -1;
  if (int e = ops.open_for_write(path, fd)) return fail(describe("cannot create", path, e));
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

Result<std::string> read_file(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) < 0) {
    if (errno == ENOENT) return fail("not found");
    return fail(describe("cannot read", path, errno));
  }
  if (S_ISDIR(st.st_mode)) return fail(describe("cannot read", path, EISDIR));
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(describe("cannot open", path, errno));
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return fail(describe("cannot read", path, errno));
  return out.str();
}

}  // namespace base
