// The save service: every life lives in one file, "cd.txt" in the persistent data directory,
// as the MS-NRBF graph of the save data. The file is read once, at start-up, by the data store,
// and written whole after every significant change. The game runs it with a writer thread (see
// 启用后台写入): a save request then only marks the data as changed, the next frame takes a
// copy of what changed (存档快照) and hands it to the writer, which encodes and writes the
// newest copy, so a tap's save never holds up a frame and several saves in one frame (a climb
// through realms) are one write of the final state. Without the writer (tools, most tests) a
// save is written before the request returns. A write never loses the previous save: the
// bytes go to a temporary file beside it that is synced and renamed over the old one, and a
// failed write throws base::DataError with the old file left as it was. A file that cannot be
// decoded is moved aside under a new name (never overwritten, never deleted) and the game goes
// on with an empty store; `读取提示` keeps the word for the title. A file that is there but
// cannot be read (no permission, an I/O error, not a regular file, far too large) is left as
// it is, and no write replaces it in this run: `写入阻碍` says why, and the title refuses to
// begin or resume a life. So does a data directory the engine cannot write.
//
//   资源::单例().玩家存档 = 存档::单例().读取数据存档();   // start-up, through 资源.初始化
//   存档::单例().存储数据存档();                           // after a card, a realm, an advert …
//   base::Result<void> last = 存档::单例().写完();        // before quitting: all on disk
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CoalescingWriter.h"
#include "base/DurableFile.h"
#include "base/nrbf/Writer.h"
#include "data/存档快照.h"
#include "data/存档数据.h"
#include "framework/普通单例.h"

// Where the saves stand, for whatever tells the player (a banner) and for tests.
struct 存档状态 {
  uint64_t 已请求 = 0;  // writes handed to the writer (or done in place)
  uint64_t 已写入 = 0;  // the last of them that finished, well or not
  std::string 失败;     // why the last finished write failed; empty when it succeeded
};

class 存档 : public 普通单例<存档> {
  friend class 存档数据;  // a deletion saves only the slots

 public:
  存档();
  ~存档();

  // The file's content, or a new empty save data when there is no file (nothing is written
  // then). A file that does not decode to a save data is moved aside and an empty save data is
  // returned. If it cannot even be moved aside, this throws base::DataError and every later
  // write is refused, so the damaged file is never overwritten.
  std::shared_ptr<存档数据> 读取数据存档();
  // Writes 资源::单例().玩家存档. Throws base::DataError when the write is refused (the file
  // could not be read or moved aside). A write that fails never stops the caller: whatever the
  // player did goes on in memory, the failure lands in 状态() (the banner tells it until a
  // save succeeds) and the next successful save carries everything. Without the writer thread
  // the failure is logged at once; with it, it arrives later on the main thread and is thrown
  // from the main-thread queue, so the frame loop logs it (and --strict ends the run).
  void 存储数据存档();

  // Starts the writer thread. `投递` hands a callback to the main thread (the engine's
  // main-thread queue); the service posts through it the hand-over of the next frame and the
  // outcome of each write. Call 停止后台写入 before whatever `投递` reaches goes away.
  void 启用后台写入(std::function<void(std::function<void()>)> 投递);
  // Writes what is still pending, waits for it, and stops the thread; saves are then written in
  // place again. Returns the outcome of the last write.
  base::Result<void> 停止后台写入();
  bool 后台写入() const { return m_写入器 != nullptr; }
  // Flush and wait: hands a pending save to the writer at once (not at the next frame) and
  // blocks until the newest state is durable. For quitting, the platform's terminate event and
  // signals; the main thread only. Returns the outcome of the last write; success when there is
  // no writer thread (each save was written in place).
  base::Result<void> 写完();
  // Hands a pending save over and waits until the writer is idle, but leaves the outcome to come
  // through the main-thread queue as usual (so a failure is thrown there, as in play). For runs
  // that must be the same every time: the outcome is then queued in the same frame, run after run.
  void 等待写入器();
  // Takes the copy of what changed and hands it to the writer now (the next frame does this by
  // itself).
  void 提交();

  const 存档状态& 状态() const { return m_状态; }
  // A failure below the file itself, told like a failed write until a save succeeds: the
  // browser's own storage (IndexedDB) refusing the copy of the file. The main thread only.
  void 报告存储失败(std::string 原因);
  // Called on the main thread whenever 状态 changes.
  void 设置状态监听(std::function<void(const 存档状态&)> 监听) { m_监听 = std::move(监听); }

  // Whether the life under `键` is in the file: read from it, or in the last save that
  // succeeded. A life begun while the disk is full is not, until a save gets through.
  bool 已存(const std::string& 键) const { return m_已存键 && m_已存键->contains(键); }

  // Empty after a clean read; otherwise the word for the title, as
  // "存档损坏，已另存为 cd.txt.damaged-20240303-140509" (the reason, with its byte offset, is
  // in the log).
  const std::string& 读取提示() const { return m_读取提示; }
  // What was wrong with a damaged file (the decoder's or the check's words, with the byte
  // offset); empty after a clean read.
  const std::string& 读取原因() const { return m_读取原因; }
  // Why every write is refused; empty when writes go ahead.
  const std::string& 写入阻碍() const { return m_禁止写入; }

  // The save file: the data directory (the engine's unless one was set) and "cd.txt". Empty
  // when there is no data directory: then nothing is read or written.
  std::filesystem::path 文件路径() const;
  // For tests and tools: another directory, and a file layer that can fail on purpose.
  // Both first finish what the writer thread has (with the old ones).
  void 设置目录(std::filesystem::path 目录);
  void 设置文件操作(base::FileOps* 操作);

 private:
  std::optional<std::filesystem::path> m_目录;
  base::FileOps* m_操作 = nullptr;
  // A save of 资源.玩家存档, remembering which life was being played; `只动了槽位`: only the slot
  // dictionary changed (a deletion), so no life needs copying again.
  void 请求写入(bool 只动了槽位);
  存档快照::副本 取副本();
  bool 写入完成(uint64_t 序号, const base::Result<void>& 结果);  // false: told already
  void 通知();

  std::string m_读取提示;
  std::string m_读取原因;
  std::string m_禁止写入;  // why writes are refused; empty when they are not
  存档快照 m_快照;
  std::unique_ptr<base::CoalescingWriter> m_写入器;
  // The writer's output buffer and tables, kept from one write to the next (its jobs run one
  // at a time).
  std::shared_ptr<base::nrbf::EncodeScratch> m_编码缓存 = std::make_shared<base::nrbf::EncodeScratch>();
  std::function<void(std::function<void()>)> m_投递;
  std::vector<std::shared_ptr<玩家>> m_改过;  // lives played when saves were asked for
  bool m_全部改过 = false;                     // a save was asked for with no life being played
  bool m_待写 = false;    // a save was asked for since the last hand-over
  bool m_已排队 = false;  // the hand-over is posted for the next frame
  存档状态 m_状态;
  // The lives in the file, and those of each write under way: sets shared between saves while
  // no life comes or goes, so a tap's save copies none.
  using 键集合 = std::shared_ptr<const std::set<std::string>>;
  键集合 m_已存键;
  std::map<uint64_t, 键集合> m_待定键;
  std::function<void(const 存档状态&)> m_监听;
};
