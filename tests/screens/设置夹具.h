// The game as the app starts it, in process, for the tests of the settings screen: an engine of
// its own over the repository's assets and a data directory, the data store, the simulated
// adverts on game time and the title's screens installed, the consent scene agreed to, a life
// begun through the creation screen's buttons, and the settings opened through the status bar's
// "设置". Tests drive it with driver steps (press, type, seconds …), drag the sliders through the
// pointer, and read the preferences, the life's record and the save file. A second
// start_game() on the same data directory is a later run of the program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "ads/SimulatedRewardedVideoSdk.h"
#include "data/存档数据.h"
#include "data/玩家.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "framework/UI.h"
#include "screens/设置.h"
#include "tests/runtime/TempDir.h"

class 设置夹具 : public ::testing::Test {
 protected:
  ~设置夹具() override;
  void SetUp() override;

  // Starts the game with the clock at `now`, agrees to the consent scene and waits for the
  // title; no life is open yet.
  void start_game(std::string_view now = "2024-05-01 13:05:09", bool draws = false);
  // Begins a life through the creation screen, then opens the settings from the status bar.
  void begin_life_and_open();
  void open_settings();

  // Runs driver steps, one a line; a failing step or a data error fails the test.
  void run(std::string_view steps);
  // As run(), for steps that are expected to fail: the driver's message ("" if they passed).
  std::string run_expecting_failure(std::string_view steps);
  void frames(int n);

  // Presses the slider at a fraction of its track and lets go, through the pointer.
  void drag_slider(std::string_view name, float fraction);
  // Moves the clock to a local time; the next frame reads it plus one frame of game time.
  void set_clock(std::string_view when);

  设置* settings() const { return UI::单例().调用<设置>(设置::路径); }
  // What the text widget on the object (or its direct child) shows ("" when there is none).
  std::string text(std::string_view name) const;
  float slider(std::string_view name) const;
  // What the gift-code box shows.
  std::string code_box() const;
  bool pressable(std::string_view target) const;
  // Pieces of an item in the life's backpack (0 when it holds none).
  int64_t held(int32_t item) const;
  std::shared_ptr<存档数据> read_file() const;

  // What the screen raised since the title last started: the labels handed to the status bar
  // ("财富:紫云芝×50") and the stones redraws.
  struct 所见 {
    engine::World* 世界 = nullptr;
    std::vector<std::string> 飞行;
    int 更新灵石 = 0;
    void 飞(engine::ObjectRef o, std::string 目标);
    void 灵石() { ++更新灵石; }
  };
  std::shared_ptr<所见> seen = std::make_shared<所见>();

  std::vector<std::string> messages;
  testing_support::TempDir data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Loop> loop;
  std::shared_ptr<玩家> wj;

 private:
  void stop_game();
};
