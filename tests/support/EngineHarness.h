// How a test boots a headless engine: the options every test starts from (its own asset root
// and data directory, a fixed seed and clock, no echo of the log), the engine made from them
// with its log collected, and the lookup of objects by name. The fixtures of each layer build
// on these and add what their tests need (the game's services, a script driver, a renderer).
//
//   engine::EngineOptions options = testing_support::engine_options(XIUXIAN_ASSETS, data.path(), 11);
//   engine = testing_support::boot_engine(std::move(options), &messages);
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/CivilTime.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

namespace testing_support {

// `now` empty: the engine's own clock.
inline engine::EngineOptions engine_options(const std::filesystem::path& assets, const std::filesystem::path& data,
                                            uint64_t seed, std::string_view now = {}) {
  engine::EngineOptions options;
  options.assets = assets;
  options.data_directory = data;
  options.seed = seed;
  if (!now.empty()) options.now = base::parse_civil_time(now);
  options.log_echo = engine::LogEcho::Quiet;
  return options;
}

// Makes the engine, or throws std::runtime_error with the reason (which fails the test). Every
// message the engine logs goes to `messages`, and the errors among them to `errors`, when given.
inline std::unique_ptr<engine::Engine> boot_engine(engine::EngineOptions options, std::vector<std::string>* messages,
                                                   std::vector<std::string>* errors = nullptr) {
  auto made = engine::Engine::create(std::move(options));
  if (!made) throw std::runtime_error("the engine does not start: " + made.error());
  std::unique_ptr<engine::Engine> booted = std::move(made.value());
  if (messages || errors)
    booted->log().set_listener([messages, errors](engine::LogLevel level, std::string_view message, std::string_view) {
      if (messages) messages->emplace_back(message);
      if (errors && level == engine::LogLevel::Error) errors->emplace_back(message);
    });
  return booted;
}

// The first object of that name, depth first through the scene's top-level objects and then
// the persistent ones; null when there is none.
inline engine::SceneObject* find_object(engine::World& world, std::string_view name) {
  engine::SceneObject* found = nullptr;
  auto look = [&](engine::ObjectRef top) {
    world.visit(top, [&](engine::SceneObject& o) {
      if (!found && o.name() == name) found = &o;
    });
  };
  for (engine::ObjectRef r : world.scene_objects()) look(r);
  for (engine::ObjectRef r : world.persistent_objects()) look(r);
  return found;
}

// The driver's step that takes a started game past the consent scene: "press 同意" while that
// scene shows, nothing once the data directory holds the agreement and the game opened on the
// title. Fixtures that start the game again on the same directory reach the title either way.
inline std::string past_consent(engine::Engine& e) { return e.scenes().current() == "协议" ? "press 同意\n" : ""; }

}  // namespace testing_support
