#include "base/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Format.h"

namespace base {

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

DirectoryLock::~DirectoryLock() {
  if (m_fd >= 0) ::close(m_fd);
}

Result<DirectoryLock> DirectoryLock::acquire(const std::string& directory, bool* in_use) {
  if (in_use) *in_use = false;
  const std::string path = directory + "/.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  // A read-only directory may still hold the lock file of an earlier run; a lock on a file
  // opened for reading works all the same.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return fail(format("cannot lock {0}: {1}", directory, std::strerror(errno)));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      if (in_use) *in_use = true;
      return fail(format("{0} is in use by another process", directory));
    }
    return fail(format("cannot lock {0}: {1}", directory, std::strerror(error)));
  }
  return DirectoryLock(fd);
}

}  // namespace base
