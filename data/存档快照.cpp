#include "data/存档快照.h"

#include <algorithm>
#include <unordered_set>

#include "base/Error.h"
#include "data/存档格式.h"

存档快照::存档快照() : m_镜像(存档格式()) {}

void 存档快照::清空() {
  m_镜像.clear();
  m_根 = nullptr;
  m_字典 = nullptr;
  m_上次当前.reset();
}

void 存档快照::释放() {
  m_镜像.release();
  清空();
}

std::shared_ptr<const 存档数据> 存档快照::更新(const std::shared_ptr<存档数据>& 数据,
                                               const std::shared_ptr<玩家>& 当前,
                                               const std::vector<std::shared_ptr<玩家>>& 改过, bool 全部) {
  if (!数据) throw base::DataError("存档快照 of no save data");
  if (数据.get() != m_根 || 数据->存档字典.get() != m_字典) {
    清空();
    m_根 = 数据.get();
    m_字典 = 数据->存档字典.get();
  }
  auto 副本 = std::make_shared<存档数据>(base::uninitialized);
  m_上次复制 = 0;
  if (!数据->存档字典) {
    m_镜像.clear();
    if (当前) m_上次当前 = 当前;
    return 副本;
  }

  const base::nrbf::TypeInfo& 类型 = 存档格式().record<玩家>();
  size_t 数目 = 0;
  for (auto [键, 命] : *数据->存档字典) {
    if (!命) continue;
    ++数目;
    const bool 要复制 = 全部 || !m_镜像.has(命.get()) || 命 == 当前 || 命 == m_上次当前 ||
                        std::find(改过.begin(), 改过.end(), 命) != 改过.end();
    if (要复制) {
      m_镜像.update(类型, 命);
      ++m_上次复制;
    }
  }
  // Lives deleted since: their copies go (what they shared with others stays). Only looked
  // for when the counts differ, which they do after a deletion (or with a life under two keys).
  if (m_镜像.parts() != 数目) {
    std::unordered_set<const void*> 在;
    for (auto [键, 命] : *数据->存档字典)
      if (命) 在.insert(命.get());
    for (const void* 命 : m_镜像.part_ids())
      if (!在.count(命)) m_镜像.forget(命);
  }
  // Kept while no life is played (a life has ended): the last one played is the one that may
  // still change.
  if (当前) m_上次当前 = 当前;

  // The slot dictionary keeps its order, version and bucket count; only its values differ.
  auto 字典 = std::make_shared<base::Dictionary<std::string, std::shared_ptr<玩家>>>(*数据->存档字典);
  for (auto [键, 命] : *字典)
    if (命) 命 = std::static_pointer_cast<玩家>(m_镜像.copy_of(命.get()));
  副本->存档字典 = std::move(字典);
  return 副本;
}
