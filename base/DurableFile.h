// Writing a file so that a crash or a full disk never loses what was there before: the bytes go
// to a temporary file in the same directory, which is flushed and synced, renamed over the old
// file, and the directory is synced. Every step can fail; a failure is reported to the caller
// and the old file stays byte for byte as it was. The steps go through `FileOps`, so tests can
// make any of them fail.
//
// The temporary file has a name no other write uses ("cd.txt.tmp-<pid>-<n>") and is created
// exclusively, so two writers never share or truncate each other's temporary file. A file that
// is a symbolic link stays one: the write replaces the file the link leads to. Reading takes
// regular files only and at most a size cap, and says why it failed (`ReadFailure`), so that
// "unreadable" is never mistaken for "damaged".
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
  virtual int open_for_write(const std::string& path, int& fd);  // create; EEXIST if it exists
  virtual int write(int fd, const uint8_t* data, size_t size);   // all of it
  virtual int sync(int fd);
  virtual int close(int fd);
  virtual int rename(const std::string& from, const std::string& to);
  virtual int sync_directory(const std::string& directory);
  virtual int remove(const std::string& path);

  static FileOps& system();
};

// What every temporary name of a durable write of `path` starts with ("cd.txt.tmp"): the
// name of one write is this followed by "-<pid>-<n>".
std::string temporary_prefix_for(const std::string& path);
// Removes the temporary files that writes of `path` left behind when they were killed. Only
// safe while no other process writes `path` (the caller holds the directory's lock). Returns
// how many were removed.
int remove_stale_temporaries(const std::string& path);
// The file a write of `path` replaces: `path` itself, or where its chain of symbolic links
// leads (a link's relative target is taken from the link's directory).
std::string write_target_of(const std::string& path);

Result<void> write_file_durably(const std::string& path, std::span<const uint8_t> bytes,
                                FileOps& ops = FileOps::system());

// Called with the path after every durable write that succeeded, on the writing thread; the
// browser build uses it to copy the file system to the browser's own storage. None by default.
using DurableWriteListener = void (*)(const std::string& path);
void set_durable_write_listener(DurableWriteListener listener);
DurableWriteListener durable_write_listener();

// Writes the same bytes in place (open, truncate, write, sync): the baseline a durable write is
// measured against. Not safe against crashes; used only by benchmarks.
Result<void> write_file_in_place(const std::string& path, std::span<const uint8_t> bytes);

// Moves a file out of the way under a name that does not exist yet ("cd.txt" →
// "cd.txt.damaged-20261223-064512", then "-2", "-3" … if taken). Never overwrites anything.
// Returns the new path.
Result<std::string> move_aside(const std::string& path, const std::string& stamp);

// Why a read failed.
enum class ReadFailure {
  None,
  NotFound,    // no file at the path (the message is "not found")
  NotRegular,  // a directory, FIFO, device or socket: never read
  TooLarge,    // larger than the cap: never read
  Unreadable,  // permissions or an I/O error: the file may be fine, it just cannot be read now
};

// The largest file `read_file` reads unless told otherwise.
inline constexpr size_t kDefaultReadCap = size_t{256} << 20;

// Reads a whole regular file of at most `cap` bytes, without blocking on a FIFO. A missing file
// is a failure with the message "not found". `why`, when given, tells the kind of failure.
Result<std::string> read_file(const std::string& path, ReadFailure* why = nullptr, size_t cap = kDefaultReadCap);

}  // namespace base
