#include "base/DurableFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "durable-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

std::span<const uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

enum class Step { Open, Write, Sync, Close, Rename, SyncDirectory };

// Fails one step of the write with a chosen errno; the others go to the real file system.
class FaultyOps : public base::FileOps {
 public:
  FaultyOps(Step step, int error) : m_step(step), m_error(error) {}
  int open_for_write(const std::string& path, int& fd) override {
    return m_step == Step::Open ? m_error : FileOps::open_for_write(path, fd);
  }
  int write(int fd, const uint8_t* data, size_t size) override {
    if (m_step != Step::Write) return FileOps::write(fd, data, size);
    FileOps::write(fd, data, size / 2);  // a short write, as a full disk gives
    return m_error;
  }
  int sync(int fd) override { return m_step == Step::Sync ? m_error : FileOps::sync(fd); }
  int close(int fd) override {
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
  EXPECT_FALSE(fs::exists(base::temporary_path_for(path)));
  EXPECT_EQ(base::read_file((dir.path / "missing").string()).error(), "not found");
}

TEST(DurableFile, AFailedStepReportsAndKeepsTheOldFile) {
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
      EXPECT_NE(r.error().find(std::strerror(error)), std::string::npos) << r.error();
      EXPECT_EQ(base::read_file(path).value(), "the previous save");
      EXPECT_FALSE(fs::exists(base::temporary_path_for(path)));
    }
  }
}

TEST(DurableFile, ADirectorySyncFailureIsReportedAfterTheNewFileIsInPlace) {
  TempDir dir;
  std::string path = (dir.path / "cd.txt").string();
  FaultyOps ops(Step::SyncDirectory, EIO);
  EXPECT_FALSE(base::write_file_durably(path, bytes_of("new"), ops));
  EXPECT_EQ(base::read_file(path).value(), "new");
}

TEST(DurableFile, ADirectoryInTheWayOfTheTemporaryNameFailsCleanly) {
  TempDir dir;
  std::string path = (dir.path / "cd.txt").string();
  ASSERT_TRUE(base::write_file_durably(path, bytes_of("kept")));
  fs::create_directory(base::temporary_path_for(path));
  base::Result<void> r = base::write_file_durably(path, bytes_of("lost?"));
  EXPECT_FALSE(r);
  EXPECT_EQ(base::read_file(path).value(), "kept");
  EXPECT_TRUE(fs::is_directory(base::temporary_path_for(path)));
}

TEST(DurableFile, MoveAsideNeverOverwrites) {
  TempDir dir;
  std::string path = (dir.path / "cd.txt").string();
  std::vector<std::string> moved;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(base::write_file_durably(path, bytes_of("damaged " + std::to_string(i))));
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
