// The game as the app starts it, in process, for the tests of the popup dialog and the list of
// lives: an engine of its own over the repository's assets and a fresh data directory, the data
// store, the simulated adverts on game time and the title's two screens installed, the consent scene agreed
// to and the title waited for. Tests drive it with driver scripts (the steps `xiuxian --script`
// runs), make lives through the rules where a given life is needed, and read the save file
// back. A second start_game() is a later run of the program on the same data directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/SimulatedRewardedVideoSdk.h"
#include "data/存档数据.h"
#include "data/玩家.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "framework/UI.h"
#include "tests/runtime/TempDir.h"

class 弹框夹具 : public ::testing::Test {
 protected:
  ~弹框夹具() override;

  void start_game(SimulatedAdMode ads = SimulatedAdMode::Fill, bool draws = false);

  // Runs driver steps, one a line; a failing step or a data error fails the test.
  void run(std::string_view steps);
  // As run(), for steps that are expected to fail: the driver's message ("" if they passed).
  std::string run_expecting_failure(std::string_view steps);
  // Steps frames without the driver.
  void frames(int n);

  // A new life through the rules (as "开始" makes one), every base attribute at 属性值; then
  // the clock moves on a second, so that the next life gets a key of its own.
  std::shared_ptr<玩家> new_life(int32_t 属性值 = 100);
  // Writes the save data as it stands now.
  void save();
  // The save file as a later start would read it.
  std::shared_ptr<存档数据> read_file() const;
  // The slot keys of the save data in memory, in order.
  std::vector<std::string> slot_keys() const;
  static std::vector<std::string> keys_of(const 存档数据& 存档);

  // The first active object of that name anywhere, not waiting for destruction, or null.
  engine::SceneObject* find(std::string_view name) const;
  // Every such object of that name, in tree order.
  std::vector<engine::SceneObject*> find_all(std::string_view name) const;
  // What the text widget on the object (or its direct child) shows ("" when there is none).
  std::string text(std::string_view name) const;
  static std::string text_of(const engine::SceneObject& o);
  // What the dialog's "标题" or "内容" shows ("" when no dialog is open).
  std::string dialog_text(std::string_view name) const;
  // The labels of the dialog's buttons, in order.
  std::vector<std::string> dialog_buttons() const;

  template <class T>
  T* panel(std::string_view path) const {
    return UI::单例().调用<T>(path);
  }

  std::vector<std::string> messages;
  testing_support::TempDir data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Loop> loop;

 private:
  void stop_game();
};
