// One writer per directory: an exclusive advisory lock (flock) on a file ".lock" inside it, held
// for as long as the object lives. A second process that asks for the same directory is told
// at once that it is in use and touches nothing else there. The lock goes with the process, so
// a crash never leaves a directory locked.
//
//   bool in_use = false;
//   base::Result<base::DirectoryLock> lock = base::DirectoryLock::acquire(dir, &in_use);
//   if (!lock && in_use) refuse("another copy runs on this directory");
#pragma once

#include <string>

#include "base/Result.h"

namespace base {

class DirectoryLock {
 public:
  DirectoryLock() = default;
  DirectoryLock(DirectoryLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

  // Takes the lock without waiting. Fails when another process holds it (`in_use` is then set)
  // or when the lock file can be neither created nor opened (a read-only directory that never
  // had one).
  static Result<DirectoryLock> acquire(const std::string& directory, bool* in_use = nullptr);

  bool held() const { return m_fd >= 0; }

 private:
  explicit DirectoryLock(int fd) : m_fd(fd) {}
  int m_fd = -1;
};

}  // namespace base
