// The save data as it was at the last save, for the writer thread: a copy of the root and its
// slot dictionary, with a copy of every life, that the game cannot change while it is encoded.
// Taking it costs what changed, not every life: between two saves only the life being played
// changes, so only that life is copied again; the other lives' copies are reused, and what
// lives share (the tables' realms, monsters and items) stays shared in the copy, so the copy
// encodes to the same bytes as the save data itself.
//
// The lives copied again on a save: those the caller names (the lives that were current when
// the saves were asked for), the current one, the last one that was current (it may have
// changed since), and lives not seen before; or every life when the caller cannot say. A
// different root or slot dictionary starts the copy afresh.
//
// A tap's save runs on the main thread, so while no life comes or goes (the slot dictionary's
// version is the same) taking the copy touches only the lives copied again: nothing walks the
// other lives, and the slot dictionary is rebuilt by 组装, on the thread that encodes. Only a
// life begun or deleted walks the slots once more.
//
//   存档快照 快照;
//   存档快照::副本 副本 = 快照.更新(资源::单例().玩家存档, 资源::单例().玩家);
//   std::vector<uint8_t> bytes = 编码存档(*副本.组装());   // on any thread; == 编码存档(*玩家存档)
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/nrbf/GraphMirror.h"
#include "data/存档数据.h"

class 存档快照 {
  struct 槽位;
  struct 各命;

 public:
  // One save's copy: a few shared, unchanging pieces, cheap to take and to hand to the writer.
  class 副本 {
   public:
    // The save data it stands for (a pass over the slots: meant for the thread that encodes).
    std::shared_ptr<const 存档数据> 组装() const;
    // The keys of the lives it holds; the same set for every copy while no life comes or goes.
    std::shared_ptr<const std::set<std::string>> 键() const;

   private:
    friend class 存档快照;
    std::shared_ptr<const 槽位> m_槽位;  // null: the save data has no slot dictionary
    std::shared_ptr<const 各命> m_命;
  };

  存档快照();

  // The copy of `数据` now; `当前` is the life being played (or null), `改过` other lives that
  // may have changed, `全部`: any life may have changed.
  副本 更新(const std::shared_ptr<存档数据>& 数据, const std::shared_ptr<玩家>& 当前,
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
  using 字典 = base::Dictionary<std::string, std::shared_ptr<玩家>>;
  // The slot dictionary's shape (its entries in order, version and buckets) with no lives in
  // it, and its keys; made again only when a life comes or goes.
  struct 槽位 {
    字典 形;
    std::shared_ptr<const std::set<std::string>> 键;
  };
  // The lives' copies in the order of the slots, in blocks: a new copy of one life makes a new
  // block and a new list of blocks, never a new list of every life.
  static constexpr size_t 块长 = 32;
  using 块 = std::vector<std::shared_ptr<玩家>>;
  struct 各命 {
    std::vector<std::shared_ptr<const 块>> 块们;
    const std::shared_ptr<玩家>& operator[](size_t k) const { return (*块们[k / 块长])[k % 块长]; }
  };

  void 重排(const 字典& 原);
  void 换上(const std::vector<size_t>& 位置们, const std::shared_ptr<玩家>& 副本命);

  base::nrbf::GraphMirror m_镜像;
  // The root and the slot dictionary copied, held weakly: a new one made where an old one was
  // freed is never taken for it (the copy of its lives would be skipped).
  std::weak_ptr<存档数据> m_根;
  std::weak_ptr<字典> m_字典;
  int32_t m_版本 = 0;  // the slot dictionary's version when m_槽位 was made
  std::shared_ptr<const 槽位> m_槽位;
  std::shared_ptr<const 各命> m_命;
  std::unordered_map<const 玩家*, std::vector<size_t>> m_位置;  // each life's slots
  std::shared_ptr<玩家> m_上次当前;
  size_t m_上次复制 = 0;
};
