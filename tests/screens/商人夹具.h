// The game as the app starts it, in process, for the tests of the merchant and the map
// selection: an engine of its own over the repository's assets and a fresh data directory, the
// data store installed, the consent scene agreed to and the title waited for, and a new life
// made through the rules. Tests open the panels the way their openers do, drive them through
// the real buttons with driver steps, and count the events the panels raise.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/场景交互单位.h"
#include "data/玩家.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "tests/runtime/TempDir.h"

class 商人夹具 : public ::testing::Test {
 protected:
  ~商人夹具() override;
  void SetUp() override;
  // Fixtures that take pictures say so: the engine then draws offscreen.
  virtual bool draws() const { return false; }

  // Runs driver steps, one a line; a failing step or a data error fails the test.
  void run(std::string_view steps);
  void frames(int n);

  // Opens the panel from its path on layer 1 (with the callback, if any) and waits until it is
  // registered and started.
  template <class T>
  T* open(std::string_view path, std::function<void(T*)> callback = {}, int layer = 1) {
    UI::单例().打开<T>(path, layer, std::move(callback));
    for (int i = 0; i < 10 && !UI::单例().调用<T>(path); ++i) frames(1);
    frames(2);
    return UI::单例().调用<T>(path);
  }

  // A level-1 merchant card whose stock is copies of these items of the table, in this order.
  static std::shared_ptr<场景交互单位> merchant_card(const std::vector<int32_t>& items);
  // The first item of the table of that kind (and subtype, when it is given) that is not held.
  static int32_t first_item(int32_t kind, int32_t subtype = -1);

  // The live objects under the object of that name (the first one found), in order.
  std::vector<engine::SceneObject*> children_of(std::string_view name) const;
  // The first active object of that name anywhere, not waiting for destruction, or null.
  engine::SceneObject* find(std::string_view name) const;
  std::vector<engine::SceneObject*> find_all(std::string_view name) const;
  // What the text widget on the object (or its direct child) shows ("" when there is none).
  static std::string text_of(const engine::SceneObject& o);

  // How often an event was raised since the test began, and what "道具飞行" carried.
  struct 计数 {
    int 更新灵石 = 0;
    int 更新地图 = 0;
    std::vector<std::string> 飞行目标;
    std::vector<std::string> 飞行文字;
    engine::World* 世界 = nullptr;
    void 灵石() { ++更新灵石; }
    void 地图() { ++更新地图; }
    void 飞行(engine::ObjectRef o, std::string 目标);
  };
  std::shared_ptr<计数> counts = std::make_shared<计数>();

  std::shared_ptr<玩家> wj;
  std::vector<std::string> messages;
  testing_support::TempDir data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Loop> loop;

 private:
  void stop_game();
};
