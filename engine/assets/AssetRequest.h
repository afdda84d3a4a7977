// An asynchronous asset load in flight. The store completes it in the completion phase of a
// later frame, never the frame that asked, and drops it without a word if the component that
// asked is gone by then: its callback never runs and its signal never fires. A routine of the
// asking component waits for it with `co_await request`.
//
//   engine::Routine Loader::load_card() {
//     engine::AssetRequest request = assets.request("UI/主页/牌子/普通牌子", *this);
//     co_await request;                       // a later frame
//     if (request.asset()) ...                // null when missing or broken; see error()
//   }
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

using AssetCallback = std::function<void(const AssetPtr& asset)>;

class AssetRequest {
 public:
  AssetRequest() = default;

  explicit operator bool() const { return m_state != nullptr; }
  const std::string& path() const { return m_state->path; }
  bool done() const { return m_state && m_state->done; }
  bool dropped() const { return m_state && m_state->dropped; }
  // After completion: the asset, or null when there is none at the path or it does not parse.
  const AssetPtr& asset() const { return m_state->asset; }
  // After completion with a null asset: why ("no asset …", or the parse error).
  const std::string& error() const { return m_state->error; }

  SignalAwaiter operator co_await() const { return wait_for(m_state->signal); }

 private:
  friend class AssetStore;
  struct State {
    std::string path;
    ComponentId owner;
    uint64_t frame = 0;  // the frame that asked
    std::optional<std::chrono::steady_clock::time_point> due;  // when it first waited for its preparation
    AssetCallback callback;
    Signal signal;
    AssetPtr asset;
    std::string error;
    bool done = false;
    bool dropped = false;
  };
  explicit AssetRequest(std::shared_ptr<State> state) : m_state(std::move(state)) {}
  std::shared_ptr<State> m_state;
};

}  // namespace engine
