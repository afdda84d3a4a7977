/*
 * Exercises the save store against real files in a temporary directory: what a write leaves on
 * disk, what a restart reads back, and what happens when either goes wrong. A test changes the
 * save data that 资源 holds, asks the 存档 singleton to write it, then reads cd.txt through a second
 * 存档 on the same directory. Without the background writer the write is finished when the call
 * returns, so the file can be checked at once. The save data has to be read before anything is
 * written, which the fixture does at its start.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cerrno>
#include <functional>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/nrbf/Writer.h"
#include "data/场景交互单位.h"
#include "data/存档.h"
#include "data/存档格式.h"
#include "data/资源.h"
#include "framework/单例重置.h"
#include "tests/runtime/TempDir.h"
#include "tests/store/PlayableLife.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::shared_ptr<玩家> life(const std::string& key, int64_t stones = 0) { return playable_life(key, stones); }

// The keys come out in the dictionary's own order, unsorted, so comparing two lists also compares
// the order of the slots. The dictionary must not be null.
std::vector<std::string> keys(const 存档数据& save) {
  std::vector<std::string> out;
  for (auto [key, value] : *save.存档字典) out.push_back(key);
  return out;
}

class SaveStoreTest : public ::testing::Test {
 protected:
  SaveStoreTest() {
    // The directory is set first because the read looks for cd.txt there. It is still empty, so
    // the tests begin with a save without lives.
    存档::单例().设置目录(dir.path());
    资源::单例().玩家存档 = 存档::单例().读取数据存档();
  }
  // The singletons outlive a test; without the reset the next one would start with this directory
  // and these lives.
  ~SaveStoreTest() override { 重置所有单例(); }

  存档数据& save() { return *资源::单例().玩家存档; }
  fs::path file() const { return dir.path() / "cd.txt"; }
  std::string bytes() const { return dir.read("cd.txt"); }
  // What a restart reads.
  std::shared_ptr<存档数据> reread() {
    // A second store shares no memory with the singleton, so what it returns came from the file.
    // Reading is not passive: it removes leftover temporaries and moves a damaged cd.txt aside.
    存档 fresh;
    fresh.设置目录(dir.path());
    return fresh.读取数据存档();
  }
  std::vector<std::string> damaged_files() const {
    std::vector<std::string> out;
    // A directory is listed in no fixed order, so callers compare counts or search for names, not
    // positions.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with("cd.txt.damaged-")) out.push_back(entry.path().filename());
    return out;
  }

  // As a member it is built before the constructor's body and removed after the destructor's, so
  // the directory exists for as long as the singletons point to it.
  TempDir dir;
};

TEST_F(SaveStoreTest, FirstStartHasNoLivesAndNoFileUntilTheFirstWrite) {
  EXPECT_TRUE(save().存档字典->empty());
  EXPECT_FALSE(fs::exists(file()));
  // A missing file is an ordinary first start, not a damaged save, so there is no notice for the
  // player.
  EXPECT_EQ(存档::单例().读取提示(), "");
  存档::单例().存储数据存档();
  ASSERT_TRUE(fs::exists(file()));
  EXPECT_TRUE(reread()->存档字典->empty());
  EXPECT_FALSE(fs::exists(dir.path() / "cd.txt.tmp"));
}

TEST_F(SaveStoreTest, SlotOrderAfterADeleteAndAnInsertSurvivesTheFile) {
  for (const char* k : {"2024-03-03-01:00:00", "2024-03-03-02:00:00", "2024-03-03-03:00:00"}) save().添加存档(life(k));
  存档::单例().存储数据存档();
  // The keys go from 1, 2, 3 to 1, 3 here. The insert below then gives 1, 4, 3, an order that
  // neither sorting by key nor appending at the end would produce.
  save().删除存档("2024-03-03-02:00:00");  // writes
  EXPECT_EQ(keys(*reread()), (std::vector<std::string>{"2024-03-03-01:00:00", "2024-03-03-03:00:00"}));
  save().添加存档(life("2024-03-03-04:00:00"));
  存档::单例().存储数据存档();
  // The new slot takes the place of the one removed.
  const std::vector<std::string> expected{"2024-03-03-01:00:00", "2024-03-03-04:00:00", "2024-03-03-03:00:00"};
  EXPECT_EQ(keys(save()), expected);
  EXPECT_EQ(keys(*reread()), expected);
}

TEST_F(SaveStoreTest, DeletingWritesEvenWhenNothingIsRemovedAndTheLastDeleteLeavesAnEmptyFile) {
  save().添加存档(life("2024-03-03-01:00:00", 5));
  存档::单例().存储数据存档();
  // With the file gone, only a new write can bring it back, which shows that the delete writes
  // even for an unknown key.
  fs::remove(file());
  save().删除存档("no such key");
  ASSERT_TRUE(fs::exists(file()));
  EXPECT_EQ(keys(*reread()), (std::vector<std::string>{"2024-03-03-01:00:00"}));
  save().删除存档("2024-03-03-01:00:00");
  ASSERT_TRUE(fs::exists(file()));
  std::shared_ptr<存档数据> back = reread();
  // An empty dictionary must come back as an empty one, not as null; the next line would
  // dereference null.
  ASSERT_TRUE(back->存档字典);
  EXPECT_TRUE(back->存档字典->empty());
}

TEST_F(SaveStoreTest, ANewLifeWhoseKeyIsTakenGetsASuffixOnItsOwnStartTime) {
  // 02:05:09 and 14:05:09 of one day print alike on the 12-hour clock.
  auto first = life("2024-03-03-02:05:09", 1);
  auto second = life("2024-03-03-02:05:09", 2);
  auto third = life("2024-03-03-02:05:09", 3);
  save().添加存档(first);
  save().添加存档(second);
  save().添加存档(third);
  EXPECT_EQ(first->开档时间, "2024-03-03-02:05:09");
  // The suffix goes into the life itself as well as the slot's key. The two must agree, since a
  // save whose 开档时间 differs from its slot's key is refused on reading.
  EXPECT_EQ(second->开档时间, "2024-03-03-02:05:09-2");
  EXPECT_EQ(third->开档时间, "2024-03-03-02:05:09-3");
  EXPECT_EQ(save().存档字典->at("2024-03-03-02:05:09")->灵石(), 1);
  EXPECT_EQ(save().存档字典->at("2024-03-03-02:05:09-2"), second);
  EXPECT_THROW(save().添加存档(second), base::DataError);  // the same life twice

  save().删除存档(second->开档时间.str());
  // The remaining keys are not renumbered: the third life keeps -3 after -2 is gone.
  EXPECT_EQ(keys(*reread()), (std::vector<std::string>{"2024-03-03-02:05:09", "2024-03-03-02:05:09-3"}));
  auto unnamed = life("");
  // A null start time is not an empty string; it gives no key to file the life under, so the add
  // is refused.
  unnamed->开档时间 = nullptr;
  EXPECT_THROW(save().添加存档(unnamed), base::DataError);
}

TEST_F(SaveStoreTest, ARecordReachedTwiceIsOneRecordAfterReading) {
  auto item = std::make_shared<道具>();
  item->索引 = 303;
  auto card = std::make_shared<场景交互单位>(base::uninitialized);
  card->道具 = item;
  auto p = life("2024-03-03-01:00:00");
  p->背包 = std::make_shared<base::Dictionary<int32_t, std::shared_ptr<道具>>>();
  p->背包->add(303, item);
  // The save check counts these places and turns down an array of 3, so the array has its full 15
  // even though one card is enough here.
  p->场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(15);
  p->场景交互单位数组[0] = card;
  save().添加存档(p);
  存档::单例().存储数据存档();
  std::shared_ptr<存档数据> back = reread();
  const auto& q = back->存档字典->at("2024-03-03-01:00:00");
  // Pointers are compared, not contents: were the item read as two copies, a change made through
  // the bag would not show on the card. The next line makes sure it is a newly decoded object and
  // not the one still in memory.
  EXPECT_EQ(q->背包->at(303), q->场景交互单位数组[0]->道具);
  EXPECT_NE(q->背包->at(303), item);
}

// A file layer whose one step fails with one error.
class FailingOps : public base::FileOps {
 public:
  // The values index step_names and bound the loop in the test below, so a new step needs its name
  // at the same place there.
  enum Step { Open, Write, Sync, Close, Rename, DirectorySync };
  FailingOps(Step step, int error) : m_step(step), m_error(error) {}
  int open_for_write(const std::string& path, int& fd) override {
    return m_step == Open ? m_error : FileOps::open_for_write(path, fd);
  }
  // A 1000-byte save leaves 500 bytes in the temporary file, so the store has a partial file to
  // clear away.
  int write(int fd, const uint8_t* data, size_t size) override {
    // Half the bytes reach the disk before the failure, as a full disk does it.
    if (m_step == Write) return FileOps::write(fd, data, size / 2) ? errno : m_error;
    return FileOps::write(fd, data, size);
  }
  int sync(int fd) override { return m_step == Sync ? m_error : FileOps::sync(fd); }
  int close(int fd) override {
    // The descriptor is really closed even when a failure is reported; otherwise the rounds with
    // this step would leak one each.
    int closed = FileOps::close(fd);
    return m_step == Close ? m_error : closed;
  }
  int rename(const std::string& from, const std::string& to) override {
    return m_step == Rename ? m_error : FileOps::rename(from, to);
  }
  // This comes after the rename, so it is the one failure that leaves the new content in place.
  int sync_directory(const std::string& directory) override {
    return m_step == DirectorySync ? m_error : FileOps::sync_directory(directory);
  }

 private:
  Step m_step;
  int m_error;
};

TEST_F(SaveStoreTest, AFailedWriteReportsItAndLeavesTheOldFileByteForByte) {
  save().添加存档(life("2024-03-03-01:00:00", 100));
  存档::单例().存储数据存档();
  const std::string old = bytes();
  const char* step_names[] = {"open", "write", "sync", "close", "rename", "directory sync"};
  for (int step = FailingOps::Open; step <= FailingOps::DirectorySync; ++step) {
    for (int error : {ENOSPC, EROFS, EIO}) {
      SCOPED_TRACE(std::string(step_names[step]) + " fails with " + std::strerror(error));
      FailingOps ops(static_cast<FailingOps::Step>(step), error);
      存档::单例().设置文件操作(&ops);
      // The stones run from 200 for open to 205 for directory sync, never the 100 on disk, so a
      // new state that reached the file would show.
      save().存档字典->at("2024-03-03-01:00:00")->灵石(200 + step);
      // The caller goes on; the failure is in the status, for the banner.
      EXPECT_NO_THROW(存档::单例().存储数据存档());
      const std::string& failure = 存档::单例().状态().失败;
      EXPECT_NE(failure.find(std::strerror(error)), std::string::npos) << failure;
      for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("cd.txt.tmp")) << entry.path();
      if (step == FailingOps::DirectorySync) {
        // The new file is in place; only its durability against a power cut is in doubt.
        EXPECT_EQ(reread()->存档字典->at("2024-03-03-01:00:00")->灵石(), 200 + step);
        存档::单例().设置文件操作(nullptr);
        // Puts the 100 stones back on disk through the real file layer, so the next round starts
        // from the same file.
        save().存档字典->at("2024-03-03-01:00:00")->灵石(100);
        存档::单例().存储数据存档();
      } else {
        EXPECT_TRUE(bytes() == old);
      }
      // The store holds only a pointer to ops, which dies at the end of this round; null brings
      // back the real file layer.
      存档::单例().设置文件操作(nullptr);
    }
  }
  // The store still works once the disk does.
  save().存档字典->at("2024-03-03-01:00:00")->灵石(300);
  存档::单例().存储数据存档();
  EXPECT_TRUE(存档::单例().状态().失败.empty());
  EXPECT_EQ(reread()->存档字典->at("2024-03-03-01:00:00")->灵石(), 300);
}

TEST_F(SaveStoreTest, TemporaryFilesOfKilledWritesAreRemovedAtStart) {
  save().添加存档(life("2024-03-03-01:00:00", 100));
  存档::单例().存储数据存档();
  dir.write("cd.txt.tmp", "an old fixed-name temporary");
  dir.write("cd.txt.tmp-4242-0", "half a save");
  // A directory whose name merely begins like a temporary file's must survive the cleanup with its
  // contents.
  dir.write("cd.txt.tmp-d/inside", "someone else's");
  EXPECT_EQ(reread()->存档字典->size(), 1u);
  EXPECT_FALSE(fs::exists(dir.path() / "cd.txt.tmp"));
  EXPECT_FALSE(fs::exists(dir.path() / "cd.txt.tmp-4242-0"));
  EXPECT_EQ(dir.read("cd.txt.tmp-d/inside"), "someone else's");
}

TEST_F(SaveStoreTest, ASymbolicLinkToTheSaveIsKeptAndItsTargetWritten) {
  fs::create_directory(dir.path() / "sync");
  save().添加存档(life("2024-03-03-01:00:00", 100));
  // The link dangles until the first write creates its target. Renaming a temporary over cd.txt
  // itself would replace the link with a plain file.
  fs::create_symlink("sync/real-save", file());
  存档::单例().存储数据存档();
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(reread()->存档字典->at("2024-03-03-01:00:00")->灵石(), 100);
  save().存档字典->at("2024-03-03-01:00:00")->灵石(200);
  存档::单例().存储数据存档();
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(reread()->存档字典->at("2024-03-03-01:00:00")->灵石(), 200);
}

TEST_F(SaveStoreTest, AFileThatDoesNotDecodeIsMovedAsideAndTheStoreStartsEmpty) {
  save().添加存档(life("2024-03-03-01:00:00", 100));
  存档::单例().存储数据存档();
  const std::string good = bytes();
  auto item = std::make_shared<道具>();
  // This is well-formed output of the same encoder, so it is the type of the root record that gets
  // it refused, not its bytes.
  const std::vector<uint8_t> not_a_save = base::nrbf::encode(存档格式(), *item);
  const std::string cases[] = {
      "not a save at all",
      good.substr(0, good.size() / 2),                    // cut short
      std::string(not_a_save.begin(), not_a_save.end()),  // another record at the root
  };
  std::vector<std::string> seen;
  for (const std::string& content : cases) {
    dir.write("cd.txt", content);
    存档 store;
    store.设置目录(dir.path());
    std::shared_ptr<存档数据> read = store.读取数据存档();
    EXPECT_TRUE(read->存档字典->empty());
    EXPECT_FALSE(fs::exists(file()));
    std::vector<std::string> now = damaged_files();
    // The damaged files accumulate, 1, 2, then 3, so each needs a name of its own.
    ASSERT_EQ(now.size(), seen.size() + 1) << "an earlier damaged file was replaced";
    EXPECT_TRUE(store.读取提示().starts_with("存档损坏，已另存为 cd.txt.damaged-")) << store.读取提示();
    for (const std::string& name : now)
      if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
        EXPECT_NE(store.读取提示().find(name), std::string::npos);
        EXPECT_TRUE(dir.read(name) == content);
      }
    seen = now;
  }
  // The next write starts a new file and leaves the damaged ones alone.
  存档::单例().存储数据存档();
  EXPECT_TRUE(fs::exists(file()));
  EXPECT_EQ(damaged_files().size(), 3u);
}

TEST_F(SaveStoreTest, ASaveThatDecodesButCouldNotBePlayedIsMovedAsideNamingItsFault) {
  const std::string k = "2024-03-03-01:00:00";
  // Each spoil breaks one thing in a life that is otherwise playable. Realm 91 is one past the
  // last, 90, and mount 3 is not among the life's mounts, which hold only 0.
  struct Case {
    const char* fault;  // what the title names
    std::function<void(存档数据&, 玩家&)> spoil;
  } cases[] = {
      {"存档字典 is null", [](存档数据& s, 玩家&) { s.存档字典.reset(); }},
      {"存档字典[2024-03-03-01:00:00] is null", [&](存档数据& s, 玩家&) { s.存档字典->set(k, nullptr); }},
      {".单位 is null", [](存档数据&, 玩家& p) { p.单位.reset(); }},
      {".单位.修为 is null", [](存档数据&, 玩家& p) { p.单位->修为.reset(); }},
      {".单位.属性 is null", [](存档数据&, 玩家& p) { p.单位->属性.reset(); }},
      {".单位.修为.索引 is 91", [](存档数据&, 玩家& p) { p.单位->修为->索引 = 91; }},
      {".地图 is null", [](存档数据&, 玩家& p) { p.地图.reset(); }},
      {".背包 is null", [](存档数据&, 玩家& p) { p.背包.reset(); }},
      {".当前坐骑 is 3", [](存档数据&, 玩家& p) { p.当前坐骑 = 3; }},
      {".开档时间 is not the slot's key", [](存档数据&, 玩家& p) { p.开档时间 = "2024-03-03-02:00:00"; }},
      {".场景交互单位数组 has 3 places", [](存档数据&, 玩家& p) {
         p.场景交互单位数组 = base::Array<std::shared_ptr<场景交互单位>>(3);
       }},
      {"experience bar of 0", [](存档数据&, 玩家& p) {
         // A pill that is its own pill, and a bar the upgrade could never fill: found, no hang.
         auto book = std::make_shared<道具>();
         book->丹药 = book;
         book->经验上限 = 0;
         p.背包->add(1, book);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    auto spoiled = std::make_shared<存档数据>();
    std::shared_ptr<玩家> p = life(k, 100);
    spoiled->存档字典->add(k, p);
    c.spoil(*spoiled, *p);
    const std::vector<uint8_t> bytes = 编码存档(*spoiled);
    // The first two cases cut the life out of the save. It is put back so that the release below
    // can reach it, the encoded bytes being already taken.
    if (!spoiled->存档字典) spoiled->存档字典 = std::make_shared<base::Dictionary<std::string, std::shared_ptr<玩家>>>();
    spoiled->存档字典->set(k, p);
    释放存档(spoiled);  // the pill that is its own pill is a cycle
    // Earlier damaged files would break the count of exactly one below.
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
    dir.write("cd.txt", std::string(bytes.begin(), bytes.end()));
    存档 store;
    store.设置目录(dir.path());
    std::shared_ptr<存档数据> read = store.读取数据存档();
    ASSERT_TRUE(read && read->存档字典);
    EXPECT_TRUE(read->存档字典->empty());
    EXPECT_EQ(damaged_files().size(), 1u);
    EXPECT_TRUE(store.读取提示().starts_with("存档损坏，已另存为 cd.txt.damaged-")) << store.读取提示();
    // The player's notice names only the file kept aside; the technical fault is in 读取原因.
    EXPECT_EQ(store.读取提示().find(c.fault), std::string::npos) << "the title's note is the player's: " << store.读取提示();
    EXPECT_NE(store.读取原因().find(c.fault), std::string::npos) << store.读取原因();
  }
}

TEST_F(SaveStoreTest, AFileThatCannotBeReadIsLeftAloneNeverWaitedOnAndNeverWrittenOver) {
  // Each stands where cd.txt should be: a directory, a FIFO (an open for reading would wait for
  // a writer forever), an endless device, a sparse file far over the size cap, a regular file
  // whose read fails with an I/O error.
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"directory", [&] { dir.write("cd.txt/keep", "x"); }},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0); }},
      {"device", [&] { fs::create_symlink("/dev/zero", file()); }},
      {"too large", [&] {
         dir.write("cd.txt", "x");
         // That is 300 times 1048576, or 314572800 bytes in length, with hardly any disk space
         // used.
         fs::resize_file(file(), uintmax_t{300} << 20);
       }},
      {"i/o error", [&] { fs::create_symlink("/proc/self/mem", file()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file());
    c.make();
    // The link itself is looked at, not its target, so replacing the link to a device with a plain
    // file would be noticed.
    const auto before = fs::symlink_status(file()).type();
    存档 store;
    store.设置目录(dir.path());
    auto started = std::chrono::steady_clock::now();
    std::shared_ptr<存档数据> read = store.读取数据存档();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(read->存档字典->empty());
    EXPECT_TRUE(store.读取提示().starts_with("存档无法读取，未作改动")) << store.读取提示();
    EXPECT_FALSE(store.写入阻碍().empty());
    EXPECT_TRUE(damaged_files().empty()) << "an unreadable file was taken for a damaged one";
    // The write takes its data from 资源, so the data just read has to be there; otherwise the
    // refusal below could have another cause.
    资源::单例().玩家存档 = read;
    read->添加存档(life("2024-03-03-01:00:00", 100));
    // Unlike a disk error during a write, which is only put in the status, a blocked store throws.
    EXPECT_THROW(store.存储数据存档(), base::DataError);
    EXPECT_EQ(fs::symlink_status(file()).type(), before);
  }
  fs::remove_all(file());
}

TEST_F(SaveStoreTest, NothingIsWrittenBeforeTheSaveDataWasRead) {
  // Undoes the fixture's read. Writing in this state could put nothing in place of a save that was
  // never looked at.
  资源::单例().玩家存档.reset();
  EXPECT_THROW(存档::单例().存储数据存档(), base::DataError);
  EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
