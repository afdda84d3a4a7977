// The callbacks of a widget event (a button's click, a toggle's or slider's new value). Game
// code adds closures and may keep the id to take one out again. A listener may add or remove
// listeners, itself included, while the event is being delivered: added ones first hear the
// next event, removed ones are skipped at once. An exception from a listener ends the delivery
// and reaches whoever raised the event.
//
//   engine::ListenerId id = button.on_click().add([this] { 点击(name); });
//   button.on_click().remove(id);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint32_t;

template <class... Args>
class Listeners {
 public:
  using Function = std::function<void(Args...)>;

  ListenerId add(Function fn) {
    const ListenerId id = m_next_id++;
    // While delivering, the vector being walked must not move (the running closure lives in
    // it), so additions wait in their own list.
    (m_delivering > 0 ? m_added : m_entries).push_back({id, std::move(fn), false});
    return id;
  }

  void remove(ListenerId id) {
    if (m_delivering > 0) {
      // The closure may be the one running: it is destroyed once the delivery ends.
      for (Entry& e : m_entries)
        if (e.id == id && !e.removed) {
          e.removed = true;
          m_has_removed = true;
        }
    } else {
      std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
    }
    std::erase_if(m_added, [id](const Entry& e) { return e.id == id; });
  }

  void clear() {
    if (m_delivering > 0) {
      for (Entry& e : m_entries) e.removed = true;
      m_has_removed = !m_entries.empty();
    } else {
      m_entries.clear();
    }
    m_added.clear();
  }

  size_t size() const {
    size_t n = m_added.size();
    for (const Entry& e : m_entries) n += e.removed ? 0 : 1;
    return n;
  }
  bool empty() const { return size() == 0; }

  void invoke(Args... args) {
    Delivery delivery(*this);
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i)
      if (!m_entries[i].removed) m_entries[i].fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Function fn;
    bool removed;
  };

  // Counts nested deliveries; the last one to end tidies up what happened meanwhile.
  struct Delivery {
    Listeners& owner;
    explicit Delivery(Listeners& l) : owner(l) { ++owner.m_delivering; }
    ~Delivery() {
      if (--owner.m_delivering > 0) return;
      if (owner.m_has_removed) {
        std::erase_if(owner.m_entries, [](const Entry& e) { return e.removed; });
        owner.m_has_removed = false;
      }
      for (Entry& e : owner.m_added) owner.m_entries.push_back(std::move(e));
      owner.m_added.clear();
    }
  };

  std::vector<Entry> m_entries;
  std::vector<Entry> m_added;
  ListenerId m_next_id = 1;
  int m_delivering = 0;
  bool m_has_removed = false;
};

}  // namespace engine
