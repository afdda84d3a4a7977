// The save data as it was at the last save, for the writer thread: a copy of the root and its
// slot dictionary, with a copy of every life, that the game cannot change while it is encoded.
// Taking it costs what changed, not every life: between two saves only the life being played
// changes (and lives come and go), so only that life is copied again; the other lives' copies
// are reused, and what lives share (the tables' realms, monsters and items) stays shared in the
// copy, so the copy encodes to the same bytes as the save data itself.
//
// The lives copied again on a save: those the caller names (the lives that were current when
// the saves were asked for), the current one, the last one that was current (it may have
// changed since), and lives not seen before; or every life when the caller cannot say. A
// different root or slot dictionary starts the copy afresh.
//
//   存档快照 快照;
//   std::shared_ptr<const 存档数据> 副本 = 快照.更新(资源::单例().玩家存档, 资源::单例().玩家);
//   std::vector<uint8_t> bytes = 编码存档(*副本);   // on any thread; == 编码存档(*玩家存档)
#pragma once

#include <memory>
#include <vector>

#include "base/nrbf/GraphMirror.h"
#include "data/存档数据.h"

class 存档快照 {
 public:
  存档快照();

  // The copy of `数据` now; `当前` is the life being played (or null), `改过` other lives that
  // may have changed, `全部`: any life may have changed.
  std::shared_ptr<const 存档数据> 更新(const std::shared_ptr<存档数据>& 数据, const std::shared_ptr<玩家>& 当前,
                                      const std::vector<std::shared_ptr<玩家>>& 改过 = {}, bool 全部 = false);
  // Forgets every copy: the next update copies every life.
  void 清空();
  // 清空, also freeing copies that hold cycles; only when no copy is being written.
  void 释放();
  // Whether a life has been played since the copy began: with none, a save with no life being
  // played may follow a change to any life.
  bool 有过当前() const { return m_上次当前 != nullptr; }
  // The lives copied by the last update (for tests and benchmarks).
  size_t 上次复制() const { return m_上次复制; }

 private:
  base::nrbf::GraphMirror m_镜像;
  const 存档数据* m_根 = nullptr;
  const void* m_字典 = nullptr;
  std::shared_ptr<玩家> m_上次当前;
  size_t m_上次复制 = 0;
};
