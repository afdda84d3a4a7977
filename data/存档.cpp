#include "data/存档.h"

#include <algorithm>
#include <ctime>
#include <span>

#include "base/CivilTime.h"
#include "base/Error.h"
#include "base/Format.h"
#include "data/存档校验.h"
#include "data/存档格式.h"
#include "data/资源.h"
#include "engine/runtime/Engine.h"

namespace {

constexpr const char* 文件名 = "cd.txt";
// A save of a hundred rich lives is a few megabytes; anything near this is not a save.
constexpr size_t 最大存档字节 = size_t{256} << 20;

base::CivilTime 现在() {
  if (engine::Engine::has_current()) return engine::Engine::current().clock().local_now();
  return base::local_time(std::time(nullptr));
}

void 记录错误(const std::string& 消息) {
  if (engine::Engine::has_current()) engine::Engine::current().log().error(消息);
}

}  // namespace

存档::存档() = default;

// A writer still running finishes the last save before the service goes (a test that resets
// the singletons); what it reports then has nowhere to go.
存档::~存档() {
  if (m_写入器) (void)m_写入器->wait();
  m_投递 = nullptr;
  m_写入器.reset();
}

void 存档::设置目录(std::filesystem::path 目录) {
  (void)写完();
  m_目录 = std::move(目录);
}

void 存档::设置文件操作(base::FileOps* 操作) {
  (void)写完();
  m_操作 = 操作;
}

std::filesystem::path 存档::文件路径() const {
  std::filesystem::path 目录 = m_目录 ? *m_目录
                               : engine::Engine::has_current() ? engine::Engine::current().data_directory()
                                                               : std::filesystem::path();
  if (目录.empty()) return {};
  return 目录 / 文件名;
}

std::shared_ptr<存档数据> 存档::读取数据存档() {
  (void)写完();
  m_快照.清空();
  m_已存键.reset();
  m_待定键.clear();
  m_读取提示.clear();
  m_禁止写入.clear();
  const std::filesystem::path 路径 = 文件路径();
  if (路径.empty()) return std::make_shared<存档数据>();

  if (engine::Engine::has_current() && !m_目录) {
    const std::string& 问题 = engine::Engine::current().data_directory_problem();
    if (!问题.empty()) {
      // Nothing may be written there: the save is read if it can be, but never replaced.
      m_禁止写入 = 问题;
      m_读取提示 = base::format("数据目录无法写入，无法开始：{0}", 问题);
    }
  }
  // Temporary files of writes that were killed; the directory's lock says no other copy of
  // the game is writing one now.
  if (m_禁止写入.empty()) base::remove_stale_temporaries(路径.string());

  std::string 原因;
  base::ReadFailure 读取失败 = base::ReadFailure::None;
  base::Result<std::string> 内容 = base::read_file(路径.string(), &读取失败, 最大存档字节);
  if (!内容) {
    if (读取失败 == base::ReadFailure::NotFound) return std::make_shared<存档数据>();
    // Not a regular file, too large, or unreadable: it may be the player's every life, so it
    // stays where it is, and nothing is written over it in this run.
    if (m_禁止写入.empty()) {
      m_禁止写入 = base::format("{0}; nothing is saved until it is dealt with", 内容.error());
      m_读取提示 = base::format("存档无法读取，未作改动：{0}", 内容.error());
    }
    记录错误(m_禁止写入);
    return std::make_shared<存档数据>();
  }
  const std::string& 字节 = 内容.value();
  auto 存档 = 解码存档(std::span(reinterpret_cast<const uint8_t*>(字节.data()), 字节.size()));
  if (存档) {
    // A graph of the right classes that the game could not play is as damaged as one that does
    // not decode.
    base::Result<void> 完好 = 校验存档(*存档.value());
    if (完好) {
      // The copy of every life is taken now, at start-up, so the first tap copies one life.
      m_已存键 = m_快照.更新(存档.value(), nullptr).键();
      return std::move(存档.value());
    }
    原因 = 完好.error();
    释放存档(存档.value());
  } else {
    原因 = 存档.error();
  }

  // Whatever is wrong with the file, it is the player's only copy: keep it under a new name.
  base::Result<std::string> 新路径 = base::move_aside(路径.string(), base::format_time("yyyyMMdd-HHmmss", 现在()));
  if (!新路径) {
    m_禁止写入 = base::format("{0} cannot be read ({1}) and cannot be moved aside ({2}); nothing is saved until it "
                              "is dealt with",
                              路径.string(), 原因, 新路径.error());
    // The player reads Chinese only; the reason, with its byte offset, is in the log.
    m_读取提示 = "存档损坏，且无法另存";
    m_读取原因 = 原因;
    throw base::DataError(m_禁止写入);
  }
  const std::string 新名 = std::filesystem::path(新路径.value()).filename().string();
  m_读取提示 = base::format("存档损坏，已另存为 {0}", 新名);
  m_读取原因 = 原因;
  记录错误(base::format("{0} cannot be read ({1}); moved aside as {2}, starting with no lives", 路径.string(), 原因,
                        新路径.value()));
  return std::make_shared<存档数据>();
}

void 存档::存储数据存档() { 请求写入(false); }

void 存档::请求写入(bool 只动了槽位) {
  if (!m_禁止写入.empty()) throw base::DataError(m_禁止写入);
  const std::shared_ptr<存档数据>& 数据 = 资源::单例().玩家存档;
  if (!数据) throw base::DataError("the save data was never read, so it is not written");
  const std::filesystem::path 路径 = 文件路径();
  if (路径.empty()) return;
  // Which lives may have changed since the last copy: the one being played. With none being
  // played, the one played last (a life that has just ended); when none has ever been played,
  // any life may have changed (a tool, a test), unless only a slot went.
  if (const std::shared_ptr<玩家>& 当前 = 资源::单例().玩家) {
    if (std::find(m_改过.begin(), m_改过.end(), 当前) == m_改过.end()) m_改过.push_back(当前);
  } else if (!只动了槽位 && !m_快照.有过当前()) {
    m_全部改过 = true;
  }
  if (m_写入器) {
    m_待写 = true;
    if (!m_已排队) {
      m_已排队 = true;
      m_投递([] { 存档::单例().提交(); });
    }
    return;
  }
  const 存档快照::副本 副本 = 取副本();
  const std::vector<uint8_t> 字节 = 编码存档(*副本.组装());
  const uint64_t 序号 = ++m_状态.已请求;
  m_待定键[序号] = 副本.键();
  base::Result<void> 结果 = base::write_file_durably(路径.string(), 字节, m_操作 ? *m_操作 : base::FileOps::system());
  写入完成(序号, 结果);
  if (!结果) 记录错误("the game was not saved: " + 结果.error());
}



void 存档::提交() {
  m_已排队 = false;
  if (!m_待写 || !m_写入器) return;
  m_待写 = false;
  const std::shared_ptr<存档数据>& 数据 = 资源::单例().玩家存档;
  const std::filesystem::path 路径 = 文件路径();
  if (!数据 || 路径.empty() || !m_禁止写入.empty()) return;
  存档快照::副本 副本 = 取副本();
  base::FileOps* 操作 = m_操作 ? m_操作 : &base::FileOps::system();
  键集合 键 = 副本.键();
  // The slot dictionary is put together, encoded and written on the writer thread.
  const uint64_t 号 = m_写入器->submit(
      [副本 = std::move(副本), 路径 = 路径.string(), 操作, 缓存 = m_编码缓存]() -> base::Result<void> {
        return base::write_file_durably(路径, 编码存档(*副本.组装(), *缓存), *操作);
      });
  m_待定键[号] = std::move(键);
  ++m_状态.已请求;
  通知();
}

存档快照::副本 存档::取副本() {
  存档快照::副本 副本 = m_快照.更新(资源::单例().玩家存档, 资源::单例().玩家, m_改过, m_全部改过);
  m_改过.clear();
  m_全部改过 = false;
  return 副本;
}

void 存档::启用后台写入(std::function<void(std::function<void()>)> 投递) {
  if (m_写入器) return;
  m_投递 = std::move(投递);
  // Runs on the writer thread: the outcome goes to the main thread through the queue.
  m_写入器 = std::make_unique<base::CoalescingWriter>([this](uint64_t 序号, const base::Result<void>& 结果) {
    if (!m_投递) return;
    m_投递([序号, 结果] {
      if (存档::单例().写入完成(序号, 结果) && !结果) throw base::DataError("the game was not saved: " + 结果.error());
    });
  });
}

base::Result<void> 存档::写完() {
  if (!m_写入器) return {};
  提交();
  base::Result<void> 结果 = m_写入器->wait();
  if (const uint64_t 序号 = m_写入器->finished(); 序号 != 0) 写入完成(序号, 结果);
  return 结果;
}

void 存档::等待写入器() {
  if (!m_写入器) return;
  提交();
  (void)m_写入器->wait();
}

base::Result<void> 存档::停止后台写入() {
  base::Result<void> 结果 = 写完();
  m_投递 = nullptr;  // read by the writer thread only while a job runs, and none does now
  m_写入器.reset();
  m_已排队 = false;
  return 结果;
}

bool 存档::写入完成(uint64_t 序号, const base::Result<void>& 结果) {
  // An outcome that 写完 already took in (or an older one) is not told twice.
  if (序号 <= m_状态.已写入) return false;
  m_状态.已写入 = 序号;
  if (auto it = m_待定键.find(序号); it != m_待定键.end() && 结果) m_已存键 = std::move(it->second);
  m_待定键.erase(m_待定键.begin(), m_待定键.upper_bound(序号));
  m_状态.失败 = 结果 ? std::string() : 结果.error();
  通知();
  return true;
}

void 存档::通知() {
  if (m_监听) m_监听(m_状态);
}

void 存档::报告存储失败(std::string 原因) {
  m_状态.失败 = std::move(原因);
  通知();
}

void 存档数据::添加存档(const std::shared_ptr<玩家>& 新) {
  if (!新) throw base::DataError("存档数据.添加存档 of no life");
  if (新->开档时间.is_null()) throw base::DataError("a life without 开档时间 cannot be saved");
  const std::string 键 = 新->开档时间.str();
  if (const auto* 已有 = 存档字典->find(键); 已有 && *已有 == 新)
    throw base::DataError(base::format("the life {0} is saved already", 键));
  std::string 空闲 = 键;
  for (int n = 2; 存档字典->contains(空闲); ++n) 空闲 = base::format("{0}-{1}", 键, n);
  新->开档时间 = 空闲;
  存档字典->add(空闲, 新);
}

void 存档数据::删除存档(const std::string& 删除存档索引) {
  存档字典->remove(删除存档索引);
  存档::单例().请求写入(true);
}
