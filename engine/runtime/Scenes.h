// Scenes by name. A scene is a function that builds its objects; loading one destroys every
// object of the current scene at once (objects kept across scenes stay) and runs the builder.
// A load asked for with `load` happens in the completion phase of a later frame, like an
// asynchronous asset load, and fires the returned signal when the new scene stands.
//
//   engine.scenes().add("首页", [](engine::Engine& e) { e.assets().instantiate(e.world(), "场景/首页"); });
//   engine::Signal done = engine.scenes().load("首页");   // co_await engine::wait_for(done);
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Engine;

class Scenes {
 public:
  using Builder = std::function<void(Engine& engine)>;

  explicit Scenes(Engine& engine) : m_engine(engine) {}

  void add(std::string name, Builder builder);
  bool has(std::string_view name) const;
  // The scene loaded last ("" before the first).
  const std::string& current() const { return m_current; }

  // Replaces the current scene at once. Throws base::DataError for a name nobody added. Only
  // for start-up and for code outside the scene: a component of the current scene that calls
  // it is destroyed under its own feet; it should use load().
  void load_now(std::string_view name);
  // Replaces it in a later frame. Throws base::DataError for a name nobody added.
  Signal load(std::string_view name);
  // The completion phase: carries out the loads asked for in earlier frames, in order.
  void complete_requests();

 private:
  struct Request {
    std::string name;
    uint64_t frame;
    Signal done;
  };
  const Builder& builder(std::string_view name) const;

  Engine& m_engine;
  std::map<std::string, Builder, std::less<>> m_builders;
  std::vector<Request> m_requests;
  std::string m_current;
};

}  // namespace engine
