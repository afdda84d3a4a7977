// The game as the app starts it, in process, for the tests of the creation screen and the
// status bar: an engine of its own over the repository's assets and a fresh data directory,
// the data store, the simulated adverts on game time and the creation screen installed, then
// the consent scene agreed to and the title waited for. Tests drive it with driver scripts
// (the same steps `xiuxian --script` runs) and look at the objects between them. The
// singletons go before the engine does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/SimulatedRewardedVideoSdk.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "engine/ui/Text.h"
#include "tests/runtime/TempDir.h"

class 面板;

class 开局夹具 : public ::testing::Test {
 protected:
  struct Start {
    uint64_t seed = 1;
    SimulatedAdMode ads = SimulatedAdMode::Fill;
    bool draws = false;       // an offscreen presentation, so that `shot` steps work
    bool at_consent = false;  // stop at the consent scene instead of agreeing and waiting
  };

  开局夹具() = default;
  ~开局夹具() override;

  // Builds the engine and runs the game up to its title. A second call starts over on the same
  // data directory (a later run of the game).
  void start_game(Start how);
  void start_game() { start_game(Start{}); }

  // Runs driver steps, one a line; a failing step fails the test with the driver's message.
  void run(std::string_view steps);
  // As run(), for a step that is expected to fail: the driver's message.
  std::string run_failing(std::string_view steps);

  // The first active object of that name anywhere, or null.
  engine::SceneObject* find(std::string_view name) const;
  // What the text widget on the object of that name shows ("" when there is none).
  std::string text(std::string_view name) const;
  // The open panel registered under that path, as a T.
  template <class T>
  T* panel(std::string_view path) const;

  // Another copy of the assets for the next start_game (a test that damages one); empty: ours.
  std::string assets;
  // Data errors that run() lets pass, for a test that makes them on purpose.
  size_t expected_errors = 0;
  std::vector<std::string> messages;
  testing_support::TempDir data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Loop> loop;

 private:
  void stop_game();
};

#include "framework/UI.h"

template <class T>
T* 开局夹具::panel(std::string_view path) const {
  return UI::单例().调用<T>(path);
}
