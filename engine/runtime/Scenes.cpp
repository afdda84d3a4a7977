/*
 * Builders are kept by name, and load_now clears the world and runs one. Load only queues a
 * request, which complete_requests later hands to load_now before firing its signal.
 */
#include "engine/runtime/Scenes.h"

#include "base/Error.h"
#include "base/Format.h"
#include "engine/runtime/Engine.h"

namespace engine {

void Scenes::add(std::string name, Builder builder) { m_builders[std::move(name)] = std::move(builder); }

bool Scenes::has(std::string_view name) const { return m_builders.find(name) != m_builders.end(); }

const Scenes::Builder& Scenes::builder(std::string_view name) const {
  auto it = m_builders.find(name);
  if (it == m_builders.end()) throw base::DataError(base::format("no scene named \"{0}\"", name));
  return it->second;
}

void Scenes::load_now(std::string_view name) {
  Builder build = builder(name);  // a copy: the builder may add scenes
  m_engine.world().clear_scene();
  // Set before the builder runs, so the builder already sees its own scene in current().
  m_current = std::string(name);
  build(m_engine);
}

Signal Scenes::load(std::string_view name) {
  // Called only for its throw: an unknown name fails here, at the caller.
  builder(name);
  Request& r = m_requests.emplace_back();
  r.name = std::string(name);
  r.frame = m_engine.world().frame();
  return r.done;
}

void Scenes::complete_requests() {
  World& world = m_engine.world();
  std::vector<Request> due;
  for (auto it = m_requests.begin(); it != m_requests.end();) {
    // A request made in frame 7 stays queued during frame 7 and is due from frame 8.
    if (it->frame < world.frame()) {
      due.push_back(std::move(*it));
      it = m_requests.erase(it);
    } else {
      ++it;
    }
  }
  for (Request& r : due) {
    world.guard("loading the scene " + r.name, [&] { load_now(r.name); });
    world.guard("completion of the scene load " + r.name, [&] { r.done.fire(); });
  }
}

}  // namespace engine
