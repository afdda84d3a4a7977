// Writing a file so that a crash or a full disk never loses what was there before: the bytes go
// to a temporary file in the same directory, which is flushed and synced, renamed over the old
// file, and the directory is synced. Every step can fail; a failure is reported to the caller
// and the old file stays byte for byte as it was. The steps go through `FileOps`, so tests can
// make any of them fail.
//
//   base::Result<void> r = base::write_file_durably("/data/cd.txt", bytes);
//   if (!r) show(r.error());
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/Result.h"

namespace base {

// The system calls of a durable write. Each returns 0 or an errno value.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int open_for_write(const std::string& path, int& fd);  // create or truncate
  virtual int write(int fd, const uint8_t* data, size_t size);   // all of it
  virtual int sync(int fd);
  virtual int close(int fd);
  virtual int rename(const std::string& from, const std::string& to);
  virtual int sync_directory(const std::string& directory);
  virtual int remove(const std::string& path);

  static FileOps& system();
};

// The temporary name a durable write of `path` uses.
std::string temporary_path_for(const std::string& path);

Result<void> write_file_durably(const std::string& path, std::span<const uint8_t> bytes,
                                FileOps& ops = FileOps::system());

// Writes the same bytes in place (open, truncate, write, sync): the baseline a durable write is
// measured against. Not safe against crashes; used only by benchmarks.
Result<void> write_file_in_place(const std::string& path, std::span<const uint8_t> bytes);

// Moves a file out of the way under a name that does not exist yet ("cd.txt" →
// "cd.txt.damaged-20261223-064512", then "-2", "-3" … if taken). Never overwrites anything.
// Returns the new path.
Result<std::string> move_aside(const std::string& path, const std::string& stamp);

// Reads a whole file. A missing file is a failure with the message "not found".
Result<std::string> read_file(const std::string& path);

}  // namespace base
