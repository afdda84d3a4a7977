#include "data/存档快照.h"

#include <algorithm>
#include <unordered_set>

#include "base/Error.h"
#include "data/存档格式.h"

存档快照::存档快照() : m_镜像(存档格式()) {}

void 存档快照::清空() {
  m_镜像.clear();
  m_根.reset();
  m_字典.reset();
  m_版本 = 0;
  m_槽位.reset();
  m_命.reset();
  m_位置.clear();
  m_上次当前.reset();
}

void 存档快照::释放() {
  m_镜像.release();
  清空();
}

std::shared_ptr<const 存档数据> 存档快照::副本::组装() const {
  auto 数据 = std::make_shared<存档数据>(base::uninitialized);
  if (!m_槽位) return 数据;
  // The same entries in the same order as the shape, so the k-th is the k-th life's copy.
  auto 字典 = std::make_shared<存档快照::字典>(m_槽位->形);
  size_t k = 0;
  for (auto [键, 命] : *字典) 命 = (*m_命)[k++];
  数据->存档字典 = std::move(字典);
  return 数据;
}

std::shared_ptr<const std::set<std::string>> 存档快照::副本::键() const {
  if (m_槽位) return m_槽位->键;
  return std::make_shared<const std::set<std::string>>();
}

void 存档快照::重排(const 字典& 原) {
  auto 新槽位 = std::make_shared<槽位>(槽位{原, nullptr});
  for (auto [键名, 命] : 新槽位->形) 命 = nullptr;  // the shape keeps no life alive
  auto 键 = std::make_shared<std::set<std::string>>();
  auto 命们 = std::make_shared<各命>();
  m_位置.clear();
  std::shared_ptr<块> 末块;
  size_t k = 0;
  for (auto [键名, 命] : 原) {
    if (k % 块长 == 0) {
      if (末块) 命们->块们.push_back(std::move(末块));
      末块 = std::make_shared<块>();
      末块->reserve(块长);
    }
    键->insert(std::string(键名));
    if (命) {
      m_位置[命.get()].push_back(k);
      末块->push_back(std::static_pointer_cast<玩家>(m_镜像.copy_of(命.get())));
    } else {
      末块->push_back(nullptr);
    }
    ++k;
  }
  if (末块) 命们->块们.push_back(std::move(末块));
  新槽位->键 = std::move(键);
  m_槽位 = std::move(新槽位);
  m_命 = std::move(命们);
  m_版本 = 原.version();
}

void 存档快照::换上(const std::vector<size_t>& 位置们, const std::shared_ptr<玩家>& 副本命) {
  auto 命们 = std::make_shared<各命>(*m_命);
  for (size_t k : 位置们) {
    auto 新块 = std::make_shared<块>(*命们->块们[k / 块长]);
    (*新块)[k % 块长] = 副本命;
    命们->块们[k / 块长] = std::move(新块);
  }
  m_命 = std::move(命们);
}

存档快照::副本 存档快照::更新(const std::shared_ptr<存档数据>& 数据, const std::shared_ptr<玩家>& 当前,
                              const std::vector<std::shared_ptr<玩家>>& 改过, bool 全部) {
  if (!数据) throw base::DataError("存档快照 of no save data");
  if (m_根.lock() != 数据 || m_字典.lock() != 数据->存档字典) {
    清空();
    m_根 = 数据;
    m_字典 = 数据->存档字典;
  }
  m_上次复制 = 0;
  副本 结果;
  if (!数据->存档字典) {
    m_镜像.clear();
    if (当前) m_上次当前 = 当前;
    return 结果;
  }

  const base::nrbf::TypeInfo& 类型 = 存档格式().record<玩家>();
  const 字典& 原 = *数据->存档字典;
  if (m_槽位 && !全部 && 原.version() == m_版本) {
    // The same lives under the same keys as at the last update: only those that may have
    // changed are copied again.
    std::vector<const 玩家*> 做过;
    auto 复制 = [&](const std::shared_ptr<玩家>& 命) {
      if (!命 || std::find(做过.begin(), 做过.end(), 命.get()) != 做过.end()) return;
      做过.push_back(命.get());
      auto 在 = m_位置.find(命.get());
      if (在 == m_位置.end()) return;  // not in the save (a life not added yet, or ended)
      m_镜像.update(类型, 命);
      ++m_上次复制;
      换上(在->second, std::static_pointer_cast<玩家>(m_镜像.copy_of(命.get())));
    };
    复制(当前);
    复制(m_上次当前);
    for (const std::shared_ptr<玩家>& 命 : 改过) 复制(命);
  } else {
    size_t 数目 = 0;
    for (auto [键, 命] : 原) {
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
      for (auto [键, 命] : 原)
        if (命) 在.insert(命.get());
      for (const void* 命 : m_镜像.part_ids())
        if (!在.count(命)) m_镜像.forget(命);
    }
    重排(原);
  }
  // Kept while no life is played (a life has ended): the last one played is the one that may
  // still change.
  if (当前) m_上次当前 = 当前;
  结果.m_槽位 = m_槽位;
  结果.m_命 = m_命;
  return 结果;
}
