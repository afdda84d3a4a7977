// The game in process for the home board's tests: an engine of its own over the repository's
// assets and a fresh data directory, the data store and the simulated adverts installed, the
// consent scene agreed to and the title waited for. A test begins a life through the rules,
// lays out the board it needs, opens the home board as a life's start does, and taps through
// the pointer in a frame's input phase, as the window and the script driver do. Every save the
// game writes is kept, byte for byte, in the order written.
//
//   新生({.阵法 = 125});
//   摆牌({{4, 秘境牌(1)}});
//   打开主页();
//   点牌(4);
//   EXPECT_EQ(文字(标签("破解结果")), "13%概率破解失败");
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/SimulatedRewardedVideoSdk.h"
#include "base/DurableFile.h"
#include "data/场景交互单位.h"
#include "data/存档数据.h"
#include "data/玩家.h"
#include "engine/core/Geometry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "tests/runtime/TempDir.h"

class 主页;

class 主页夹具 : public ::testing::Test {
 protected:
  // The ten base attributes of a life begun for a test; all 100 unless a test says otherwise.
  struct 属性 {
    int32_t 体质 = 100, 天赋 = 100, 魅力 = 100, 运气 = 100, 智慧 = 100;
    int32_t 阵法 = 100, 炼丹 = 100, 种植 = 100, 采矿 = 100, 炼器 = 100;
  };

  // 画图: an offscreen presentation that draws every frame, for the screenshot script; the
  // other tests leave it off, which keeps a frame cheap. 广告: how the simulated adverts answer.
  explicit 主页夹具(bool 画图 = false, SimulatedAdMode 广告 = SimulatedAdMode::Fill);
  ~主页夹具() override;

  // A new life through the rules, as "开始" makes one; it is the current player.
  std::shared_ptr<玩家> 新生(属性 值);
  std::shared_ptr<玩家> 新生() { return 新生(属性{}); }
  // Replaces the main board: the given cards at their slots, every other slot empty; then the
  // blocking of neutral monsters as a deal leaves it, and 可探索 as a deal sets it.
  void 摆牌(const std::vector<std::pair<int32_t, std::shared_ptr<场景交互单位>>>& 牌面);
  // Cards as the dealer makes them. Monsters get level 1, reward multiple 1 and the power given.
  std::shared_ptr<场景交互单位> 牌(int32_t 类型, int32_t 等级 = 1);
  std::shared_ptr<场景交互单位> 怪物牌(int32_t 类型, int64_t 战斗力);
  std::shared_ptr<场景交互单位> 领主牌(int32_t 地图索引);
  // Opens the home board on layer 1 and waits until its cards have arrived; with 带底栏 the
  // status bar first, on layer 2, as a life's start does. Without it the labels handed to the
  // bar stay where they were made.
  主页& 打开主页(bool 带底栏 = false);
  主页* 页() const;

  // A tap on the card object in slot k, through the pointer in the next frame's input phase.
  void 点牌(int32_t k);
  // A tap on one of the board's own buttons ("探索", "逃跑").
  void 点(std::string_view 按钮);
  void 帧(int n = 1);
  // Driver steps, one a line, as `xiuxian --script` runs them; a failing step fails the test.
  void 运行(std::string_view 步骤);

  // The card object shown in slot k (active, not waiting for destruction), or null.
  engine::SceneObject* 牌对象(int32_t k) const;
  // Every active object of that name anywhere, not waiting for destruction, in tree order.
  std::vector<engine::SceneObject*> 全部(std::string_view 名称) const;
  engine::SceneObject* 标签(std::string_view 名称) const;
  static std::string 文字(const engine::SceneObject* o);
  std::string 文字(std::string_view 名称) const;
  // The pivot's place on screen, in layout space.
  static engine::Vec2 位置(const engine::SceneObject& o);

  // The save file's content at each write since the life began, and as JSON dumps.
  std::vector<std::vector<uint8_t>> 存档记录;
  std::string 存档JSON(size_t i) const;
  // The save data in memory as it would be written now.
  std::string 内存JSON() const;

  // What "道具飞行" carried since the board opened: the label's text and the target.
  std::vector<std::pair<std::string, std::string>> 道具飞行记录;
  // What "地图按钮" said since the board opened.
  std::vector<bool> 地图按钮记录;

  testing_support::TempDir data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Loop> loop;
  std::vector<std::string> messages;
  std::shared_ptr<玩家> wj;

 private:
  struct 记录写入 : base::FileOps {
    主页夹具* 夹具 = nullptr;
    int rename(const std::string& from, const std::string& to) override;
  };
  void 按下(engine::SceneObject& 按钮对象);
  记录写入 _文件操作;
};
