// The crash test of the save store. A child process saves a large save again and again through
// the real store, each time with a new generation number in it, and tells the parent every
// generation it finished; the parent kills it with SIGKILL at a random moment, then checks that
// "cd.txt" is exactly the last finished generation or the one after it: the old save or the
// new one, never anything else. It repeats that --kills times. Three kills in four are aimed at
// the file work (the child says when it opens the temporary file, and the kill follows within
// the time that work takes); the rest fall anywhere, the encoding included.
//
// With --copies 2, a second copy of the game starts on the same directory while the first one
// writes: it must be refused by the directory's lock at once and touch nothing, and the first
// one's file must still be the old save or the new one after the kill.
//
//   store_crash_test --kills 200 [--lives 40] [--seed 1] [--copies 2]
//
// Prints one summary line and exits 0 when nothing was ever lost, 1 otherwise.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/DirectoryLock.h"
#include "base/DurableFile.h"
#include "base/Format.h"
#include "data/存档.h"
#include "data/存档格式.h"
#include "data/资源.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  int kills = 200;
  int lives = 40;
  unsigned seed = 1;
  int copies = 1;
};

// How a second copy ends: refused by the lock, as it must be, or holding it.
constexpr int kRefused = 5;
constexpr int kGotTheLock = 6;

int fail(const std::string& message) {
  std::fprintf(stderr, "crash test: %s\n", message.c_str());
  return 1;
}

// A save of `lives` copies of the richest reference life, the first of which carries the
// generation in its stones.
std::shared_ptr<存档数据> large_save(int lives, std::string& error) {
  const std::string source = std::string(XIUXIAN_FIXTURES) + "/nrbf/rich-life.bin";
  base::Result<std::string> bytes = base::read_file(source);
  if (!bytes) {
    error = source + ": " + bytes.error();
    return nullptr;
  }
  const std::string& b = bytes.value();
  auto decoded = 解码存档(std::span(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
  if (!decoded || decoded.value()->存档字典->empty()) {
    error = source + " does not decode to a save with a life";
    return nullptr;
  }
  std::shared_ptr<玩家> model = (*decoded.value()->存档字典->begin()).value;
  auto save = std::make_shared<存档数据>();
  for (int i = 0; i < lives; ++i) {
    std::shared_ptr<玩家> copy = 复制记录(*model);
    copy->开档时间 = base::format("2024-01-{0:02}-{1:02}:00:00", 1 + i / 12, 1 + i % 12);
    save->添加存档(copy);
  }
  return save;
}

玩家& marked(存档数据& save) { return *(*save.存档字典->begin()).value; }

// The system's file layer, telling the parent when a write reaches the disk.
class ReportingOps : public base::FileOps {
 public:
  explicit ReportingOps(int started) : m_started(started) {}
  int open_for_write(const std::string& path, int& fd) override {
    char byte = 1;
    if (::write(m_started, &byte, 1) != 1) _exit(4);
    return FileOps::open_for_write(path, fd);
  }

 private:
  int m_started;
};

[[noreturn]] void writer(int report, int started, int64_t from, const fs::path& dir) {
  // The game takes the lock before anything else in the directory.
  static base::Result<base::DirectoryLock> lock = base::DirectoryLock::acquire(dir.string());
  if (!lock) {
    std::fprintf(stderr, "crash test writer: %s\n", lock.error().c_str());
    _exit(2);
  }
  static ReportingOps ops(started);
  存档::单例().设置文件操作(&ops);
  存档数据& save = *资源::单例().玩家存档;
  for (int64_t generation = from;; ++generation) {
    marked(save).灵石(generation);
    try {
      存档::单例().存储数据存档();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "crash test writer: %s\n", e.what());
      _exit(2);
    }
    if (::write(report, &generation, sizeof generation) != sizeof generation) _exit(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--kills") options.kills = std::atoi(argv[i + 1]);
    else if (flag == "--lives") options.lives = std::atoi(argv[i + 1]);
    else if (flag == "--seed") options.seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
    else if (flag == "--copies") options.copies = std::atoi(argv[i + 1]);
    else return fail("unknown flag " + flag);
  }

  std::string pattern = (fs::temp_directory_path() / "xiuxian-crash-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return fail("mkdtemp failed");
  const fs::path dir = pattern;
  const fs::path file = dir / "cd.txt";

  std::string error;
  std::shared_ptr<存档数据> save = large_save(options.lives, error);
  if (!save) return fail(error);
  资源::单例().玩家存档 = save;
  存档::单例().设置目录(dir);

  // The first generation is on disk before the first kill; time a few writes to aim the kills.
  auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    marked(*save).灵石(1);
    存档::单例().存储数据存档();
  }
  const double write_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / 3;
  const size_t file_bytes = fs::file_size(file);

  // The generation is the only thing that changes between writes, and an int64 is written at a
  // fixed width, so every generation's bytes are one template with eight bytes set.
  constexpr int64_t kMarker = 0x0123456789ABCDEF;
  marked(*save).灵石(kMarker);
  const std::vector<uint8_t> layout = 编码存档(*save);
  size_t marker_at = std::string::npos;
  for (size_t i = 0; i + 8 <= layout.size() && marker_at == std::string::npos; ++i)
    if (std::memcmp(layout.data() + i, &kMarker, 8) == 0) marker_at = i;
  if (marker_at == std::string::npos) return fail("the generation is not found in the encoded save");
  auto expected_bytes = [&](int64_t generation) {
    std::vector<uint8_t> bytes = layout;
    std::memcpy(bytes.data() + marker_at, &generation, 8);
    return bytes;
  };
  marked(*save).灵石(1);

  {
    // The template itself is a save that reads back.
    auto check = 解码存档(layout);
    if (!check) return fail("the encoded save does not decode: " + check.error());
    释放存档(check.value());
  }
  started = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    base::Result<void> ok = base::write_file_durably(file.string(), expected_bytes(1));
    if (!ok) return fail(ok.error());
  }
  const double file_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count() / 3;

  std::mt19937 random(options.seed);
  std::uniform_real_distribution<double> anywhere_ms(0.0, 2.0 * write_ms);
  std::uniform_real_distribution<double> file_work_ms(0.0, 1.2 * file_ms);
  int aimed = 0;
  int64_t on_disk = 1;
  int old_kept = 0, new_kept = 0, with_temporary = 0, lost = 0, refused = 0;
  auto temporaries_left = [&] {
    const std::string prefix = base::temporary_prefix_for("cd.txt");
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().starts_with(prefix)) return true;
    return false;
  };
  for (int kill = 1; kill <= options.kills; ++kill) {
    int channel[2], opened[2];
    if (pipe(channel) != 0 || pipe(opened) != 0) return fail("pipe failed");
    pid_t child = fork();
    if (child < 0) return fail("fork failed");
    if (child == 0) {
      close(channel[0]);
      close(opened[0]);
      alarm(60);  // never outlive a parent that died
      writer(channel[1], opened[1], on_disk + 1, dir);
    }
    close(channel[1]);
    close(opened[1]);
    double delay;
    if (options.copies > 1) {
      // The writer holds the lock once it opens its first file; now the second copy starts.
      pollfd wait{opened[0], POLLIN, 0};
      char byte;
      if (poll(&wait, 1, 10'000) != 1 || ::read(opened[0], &byte, 1) != 1) {
        ::kill(child, SIGKILL);
        return fail(base::format("kill {0}: the writer never opened its file", kill));
      }
      pid_t second = fork();
      if (second < 0) return fail("fork failed");
      if (second == 0) {
        bool in_use = false;
        base::Result<base::DirectoryLock> lock = base::DirectoryLock::acquire(dir.string(), &in_use);
        _exit(!lock && in_use ? kRefused : kGotTheLock);
      }
      int second_status = 0;
      waitpid(second, &second_status, 0);
      if (!WIFEXITED(second_status) || WEXITSTATUS(second_status) != kRefused) {
        ::kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return fail(base::format("kill {0}: the second copy was not refused (status {1})", kill, second_status));
      }
      ++refused;
      delay = kill % 4 != 0 ? file_work_ms(random) : anywhere_ms(random);
      ++aimed;
    } else if (kill % 4 != 0) {
      pollfd wait{opened[0], POLLIN, 0};
      char byte;
      if (poll(&wait, 1, 10'000) != 1 || ::read(opened[0], &byte, 1) != 1) {
        ::kill(child, SIGKILL);
        return fail(base::format("kill {0}: the writer never opened its file", kill));
      }
      delay = file_work_ms(random);
      ++aimed;
    } else {
      delay = anywhere_ms(random);
    }
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(opened[0]);  // open until the end, so the writer never writes into a closed pipe
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
      close(channel[0]);
      return fail(base::format("the writer ended by itself (status {0}) before kill {1}", status, kill));
    }
    int64_t finished = on_disk, generation;
    while (::read(channel[0], &generation, sizeof generation) == sizeof generation) finished = generation;
    close(channel[0]);
    if (temporaries_left()) {
      ++with_temporary;
      // What the next start of the game does; the next writer makes a name of its own anyway.
      base::remove_stale_temporaries(file.string());
    }

    // The file must be the last finished generation, or the next one if the kill came after
    // its rename but before the report, to the byte.
    base::Result<std::string> bytes = base::read_file(file.string());
    if (!bytes) return fail(base::format("kill {0}: cd.txt cannot be read: {1}", kill, bytes.error()));
    const std::string& b = bytes.value();
    int64_t found = 0;
    for (int64_t candidate : {finished, finished + 1}) {
      const std::vector<uint8_t> expected = expected_bytes(candidate);
      if (b.size() == expected.size() && std::memcmp(b.data(), expected.data(), b.size()) == 0) found = candidate;
    }
    if (found == 0) {
      ++lost;
      auto read = 解码存档(std::span(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
      std::fprintf(stderr, "kill %d: cd.txt (%zu bytes) is neither generation %lld nor %lld: %s\n", kill, b.size(),
                   static_cast<long long>(finished), static_cast<long long>(finished + 1),
                   read ? "it decodes to something else" : read.error().c_str());
      if (read) 释放存档(read.value());
      break;
    }
    (found == finished ? old_kept : new_kept) += 1;
    on_disk = found;
  }

  std::error_code ignored;
  fs::remove_all(dir, ignored);
  std::printf(
      "crash test: %d kills during saves of a %zu-byte file (%d lives; a save takes about %.1f ms, %.1f ms of it "
      "file work), %d of them aimed at the file work: %d lost; the file held the old save %d times and the new one "
      "%d times; %d kills left a temporary file behind; %d second copies were refused\n",
      old_kept + new_kept + lost, file_bytes, options.lives, write_ms, file_ms, aimed, lost, old_kept, new_kept,
      with_temporary, refused);
  return lost == 0 && old_kept + new_kept == options.kills ? 0 : 1;
}
