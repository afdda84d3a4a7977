/*
 * Tests a file write that leaves either the old contents or the new ones under the name, using
 * real files in a temporary directory for each case. The writer does its system calls through
 * base::FileOps, and subclasses here make one chosen step fail or pretend that a temporary name is
 * taken. The tests then read the file back and list the directory, since a left-over temporary
 * counts as a failure too. The later tests cover symbolic links, reading with a size cap and
 * moving a damaged file aside.
 */
#include "base/DurableFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Owns a directory for one scope and deletes it with everything inside at the end. mkdtemp writes
// the unique name over the X's in place, so the pattern has to be a writable string.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "durable-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

// The names in the directory besides the ones given.
std::vector<std::string> other_names(const fs::path& dir, std::initializer_list<std::string> known) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
  }
  return out;
}

// The span only borrows the bytes. A temporary string passed in lives until the end of the full
// expression, which is long enough for the write call around it.
std::span<const uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// The failure test's trace prints these as numbers, counted from 0 for Open.
enum class Step { Open, Write, Sync, Close, Rename, SyncDirectory };

// Fails one step of the write with a chosen errno; the others go to the real file system.
class FaultyOps : public base::FileOps {
 public:
  FaultyOps(Step step, int error) : m_step(step), m_error(error) {}
  int open_for_write(const std::string& path, int& fd) override {
    // The error number is the return value, not errno, and fd stays unset when the open is made to
    // fail.
    return m_step == Step::Open ? m_error : FileOps::open_for_write(path, fd);
  }
  int write(int fd, const uint8_t* data, size_t size) override {
    // Half of the bytes really reach the temporary file before the error is returned, so the test
    // also shows that a partly written file is cleared away.
    if (m_step != Step::Write) return FileOps::write(fd, data, size);
    FileOps::write(fd, data, size / 2);  // a short write, as a full disk gives
    return m_error;
  }
  int sync(int fd) override { return m_step == Step::Sync ? m_error : FileOps::sync(fd); }
  int close(int fd) override {
    // The descriptor is closed for real even when a failure is to be reported; otherwise each such
    // case would leak one.
    int real = FileOps::close(fd);
    return m_step == Step::Close ? m_error : real;
  }
  int rename(const std::string& from, const std::string& to) override {
    return m_step == Step::Rename ? m_error : FileOps::rename(from, to);
  }
  int sync_directory(const std::string& directory) override {
    return m_step == Step::SyncDirectory ? m_error : FileOps::sync_directory(directory);
  }

 private:
  Step m_step;
  int m_error;
};

TEST(DurableFile, WritesAndReplaces) {
  TempDir dir;
  std::string path = (dir.path / "cd.txt").string();
  ASSERT_TRUE(base::write_file_durably(path, bytes_of("old")));
  ASSERT_TRUE(base::write_file_durably(path, bytes_of("new contents")));
  EXPECT_EQ(base::read_file(path).value(), "new contents");
  EXPECT_TRUE(other_names(dir.path, {"cd.txt"}).empty());
  EXPECT_EQ(base::read_file((dir.path / "missing").string()).error(), "not found");
}

TEST(DurableFile, AFailedStepReportsAndKeepsTheOldFile) {
  // SyncDirectory is not in this list: by then the rename has put the new file in place, so the
  // old contents can no longer be expected. The next test covers it.
  const Step steps[] = {Step::Open, Step::Write, Step::Sync, Step::Close, Step::Rename};
  const int errors[] = {ENOSPC, EROFS, EIO};
  for (Step step : steps) {
    for (int error : errors) {
      SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step) << " errno " << error);
      TempDir dir;
      std::string path = (dir.path / "cd.txt").string();
      ASSERT_TRUE(base::write_file_durably(path, bytes_of("the previous save")));
      FaultyOps ops(step, error);
      base::Result<void> r = base::write_file_durably(path, bytes_of("a new save that is longer"), ops);
      ASSERT_FALSE(r);
      // The message has to carry the system's text for the error number, so that a full disk
      // (ENOSPC) can be told from a read-only one (EROFS).
      EXPECT_NE(r.error().find(std::strerror(error)), std::string::npos) << r.error();
      EXPECT_EQ(base::read_file(path).value(), "the previous save");
      EXPECT_TRUE(other_names(dir.path, {"cd.txt"}).empty());
    }
  }
}

// The directory sync comes after the rename. An error from it therefore does not mean that the old
// file is still there: the caller gets a failure, yet reading gives the new contents.
TEST(DurableFile, ADirectorySyncFailureIsReportedAfterTheNewFileIsInPlace) {
  TempDir dir;
  std::string path = (dir.path / "cd.txt").string();
  FaultyOps ops(Step::SyncDirectory, EIO);
  EXPECT_FALSE(base::write_file_durably(path, bytes_of("new"), ops));
  EXPECT_EQ(base::read_file(path).value(), "new");
}

TEST(DurableFile, TemporaryNamesAreNeverSharedOrTruncated) {
  TempDir dir;
  std::string path = (dir.path / "cd.txt").string();
  ASSERT_TRUE(base::write_file_durably(path, bytes_of("kept")));
  // Someone else's file under the old fixed name is not touched.
  const std::string prefix = base::temporary_prefix_for(path);
  { std::ofstream(prefix) << "another writer's"; }
  ASSERT_TRUE(base::write_file_durably(path, bytes_of("new")));
  EXPECT_EQ(base::read_file(path).value(), "new");
  EXPECT_EQ(base::read_file(prefix).value(), "another writer's");

  // Writers at once in two processes each write their own name and every file is whole.
  const std::string big_a(1 << 20, 'a'), big_b(1 << 20, 'b');
  // The child starts with a copy of the parent's memory, so a counter kept in the process would
  // have the same value in both. The temporary names must differ by something that belongs to each
  // process.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it runs neither the rest of the test nor the destructor
  // that would delete the directory under the parent. Its exit status, 0 or 1, tells whether all
  // 30 writes succeeded.
  if (child == 0) {
    for (int i = 0; i < 30; ++i)
      if (!base::write_file_durably(path, bytes_of(big_a))) _exit(1);
    _exit(0);
  }
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(base::write_file_durably(path, bytes_of(big_b)));
    // Either process may have renamed last, so both contents are right. Only a mixture or a
    // shortened file would show that the two writers shared a temporary.
    std::string now = base::read_file(path).value();
    EXPECT_TRUE(now == big_a || now == big_b) << "a file of " << now.size() << " bytes mixes two writes";
  }
  int status = 0;
  // The child must have ended before the clean-up below, or a temporary it was still writing could
  // be removed and counted.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // A start after a crash removes left-over temporary files (not directories, not cd.txt).
  { std::ofstream(prefix + "-999999-7") << "half a save"; }
  fs::create_directory(prefix + "-dir");
  // The two removed are the plain prefix file made at the start and the one ending in -999999-7.
  // The directory has the same prefix but is neither removed nor counted.
  EXPECT_EQ(base::remove_stale_temporaries(path), 2);
  EXPECT_EQ(base::read_file(path).value().size(), big_a.size());
  EXPECT_EQ(other_names(dir.path, {"cd.txt"}), (std::vector<std::string>{"cd.txt.tmp-dir"}));
}

TEST(DurableFile, ATakenTemporaryNameIsSkippedAndOneTakenEveryTimeFailsCleanly) {
  struct Taken : base::FileOps {
    int taken;
    explicit Taken(int n) : taken(n) {}
    int open_for_write(const std::string& path, int& fd) override {
      // The count is compared before it goes down: Taken(3) answers EEXIST to three opens and lets
      // the fourth through.
      return taken-- > 0 ? EEXIST : FileOps::open_for_write(path, fd);
    }
  };
  TempDir dir;
  std::string path = (dir.path / "cd.txt").string();
  ASSERT_TRUE(base::write_file_durably(path, bytes_of("kept")));
  // A million refusals outlast the writer's tries, so it has to give up with an error instead of
  // looping on, and the old contents stay.
  Taken always(1'000'000);
  EXPECT_FALSE(base::write_file_durably(path, bytes_of("lost?"), always));
  EXPECT_EQ(base::read_file(path).value(), "kept");
  Taken three(3);
  EXPECT_TRUE(base::write_file_durably(path, bytes_of("new"), three));
  EXPECT_EQ(base::read_file(path).value(), "new");
}

TEST(DurableFile, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  TempDir dir;
  fs::create_directory(dir.path / "elsewhere");
  const fs::path target = dir.path / "elsewhere" / "real.txt";
  ASSERT_TRUE(base::write_file_durably(target.string(), bytes_of("old")));
  const fs::path link = dir.path / "cd.txt";
  fs::create_symlink("elsewhere/real.txt", link);  // relative, as a player would make it
  const fs::path second = dir.path / "second";
  fs::create_symlink(link, second);                // and a chain of two
  // Renaming over a link would replace the link itself, so the chain has to be followed first:
  // second leads to cd.txt, which leads to elsewhere/real.txt. The relative part counts from the
  // directory that holds the link, not from the working directory.
  ASSERT_TRUE(base::write_file_durably(second.string(), bytes_of("new")));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(second));
  EXPECT_EQ(base::read_file(target.string()).value(), "new");
  EXPECT_EQ(base::write_target_of(second.string()), (dir.path / "elsewhere/real.txt").string());
  EXPECT_TRUE(other_names(dir.path / "elsewhere", {"real.txt"}).empty());
}

TEST(DurableFile, ReadingTakesRegularFilesOnlyUpToTheCapAndTellsWhy) {
  TempDir dir;
  const std::string fifo = (dir.path / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string big = (dir.path / "big").string();
  { std::ofstream(big) << std::string(5000, 'x'); }
  const std::string zero_link = (dir.path / "zero").string();
  fs::create_symlink("/dev/zero", zero_link);
  struct Case {
    std::string path;
    base::ReadFailure why;
  } cases[] = {
      {(dir.path / "missing").string(), base::ReadFailure::NotFound},
      {fifo, base::ReadFailure::NotRegular},       // would wait for a writer forever
      {zero_link, base::ReadFailure::NotRegular},  // would never end
      {dir.path.string(), base::ReadFailure::NotRegular},
      {big, base::ReadFailure::TooLarge},
      {"/proc/self/mem", base::ReadFailure::Unreadable},  // a regular file whose read fails (EIO)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starting from None, which no case expects, shows that each failure sets the reason itself.
    base::ReadFailure why = base::ReadFailure::None;
    auto started = std::chrono::steady_clock::now();
    base::Result<std::string> r = base::read_file(c.path, &why, 4096);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_FALSE(r);
    EXPECT_EQ(why, c.why) << r.error();
  }
  // Starting from a failure shows that a successful read sets the reason back to None. The file
  // has 5000 bytes and the cap is 5000, so a file exactly at the cap is still read.
  base::ReadFailure why = base::ReadFailure::NotFound;
  EXPECT_EQ(base::read_file(big, &why, 5000).value().size(), 5000u);
  EXPECT_EQ(why, base::ReadFailure::None);
  if (::geteuid() != 0) {  // root reads anything
    ::chmod(big.c_str(), 0);
    EXPECT_FALSE(base::read_file(big, &why));
    EXPECT_EQ(why, base::ReadFailure::Unreadable);
  }
}

TEST(DurableFile, MoveAsideNeverOverwrites) {
  TempDir dir;
  std::string path = (dir.path / "cd.txt").string();
  std::vector<std::string> moved;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(base::write_file_durably(path, bytes_of("damaged " + std::to_string(i))));
    // The same stamp in each round forces a clash: the first file gets the plain name and the
    // second has -2 added. The caller learns the name chosen from the result.
    base::Result<std::string> r = base::move_aside(path, "20261223-064512");
    ASSERT_TRUE(r) << r.error();
    moved.push_back(r.value());
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_EQ(moved[0], path + ".damaged-20261223-064512");
  EXPECT_EQ(moved[1], path + ".damaged-20261223-064512-2");
  EXPECT_EQ(base::read_file(moved[0]).value(), "damaged 0");
  EXPECT_EQ(base::read_file(moved[2]).value(), "damaged 2");
}

}  // namespace
