// The save service: every life lives in one file, "cd.txt" in the persistent data directory,
// as the MS-NRBF graph of the save data. The file is read once, at start-up, by the data store,
// and written whole after every significant change. A write never loses the previous save: the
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
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/DurableFile.h"
#include "data/存档数据.h"
#include "framework/普通单例.h"

class 存档 : public 普通单例<存档> {
 public:
  // The file's content, or a new empty save data when there is no file (nothing is written
  // then). A file that does not decode to a save data is moved aside and an empty save data is
  // returned. If it cannot even be moved aside, this throws base::DataError and every later
  // write is refused, so the damaged file is never overwritten.
  std::shared_ptr<存档数据> 读取数据存档();
  // Writes 资源::单例().玩家存档. Throws base::DataError when the write fails or is refused.
  void 存储数据存档();

  // Empty after a clean read; otherwise the word for the title, as
  // "存档损坏，已另存为 cd.txt.damaged-20240303-140509（at byte 12: …）".
  const std::string& 读取提示() const { return m_读取提示; }
  // Why every write is refused; empty when writes go ahead.
  const std::string& 写入阻碍() const { return m_禁止写入; }

  // The save file: the data directory (the engine's unless one was set) and "cd.txt". Empty
  // when there is no data directory: then nothing is read or written.
  std::filesystem::path 文件路径() const;
  // For tests and tools: another directory, and a file layer that can fail on purpose.
  void 设置目录(std::filesystem::path 目录) { m_目录 = std::move(目录); }
  void 设置文件操作(base::FileOps* 操作) { m_操作 = 操作; }

 private:
  std::optional<std::filesystem::path> m_目录;
  base::FileOps* m_操作 = nullptr;
  std::string m_读取提示;
  std::string m_禁止写入;  // why writes are refused; empty when they are not
};
