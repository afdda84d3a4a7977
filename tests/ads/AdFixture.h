// An engine of its own for each advert test: headless, the repository's assets with the widget
// kinds, a fresh data directory, every log message collected, an empty save data whose writes
// are counted (and marked "<save>" among the messages), and the advert service wired to a
// scripted SDK. The singletons go before the engine does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdScript.h"
#include "ads/AdSettings.h"
#include "ads/ScriptedRewardedVideoSdk.h"
#include "base/DurableFile.h"
#include "data/存档.h"
#include "data/资源.h"
#include "engine/ui/WidgetKinds.h"
#include "engine/runtime/Loop.h"
#include "framework/单例重置.h"
#include "tests/runtime/TempDir.h"
#include "tests/support/EngineHarness.h"

class AdFixture : public ::testing::Test {
 protected:
  AdFixture() {
    make_engine();
    AdScript::SetSdkFactory([this] { return sdk; });
  }
  ~AdFixture() override {
    stop_engine();
    AdScript::SetSdkFactory({});
  }

  // A save write ends in one rename of the temporary file over the save.
  struct CountingFileOps : base::FileOps {
    AdFixture* fixture = nullptr;
    int rename(const std::string& from, const std::string& to) override {
      ++fixture->saves;
      fixture->messages.emplace_back("<save>");
      return base::FileOps::rename(from, to);
    }
  };

  void make_engine() {
    engine = testing_support::boot_engine(
        testing_support::engine_options(XIUXIAN_ASSETS, data.path(), 1, "2024-05-01 12:00:00"), nullptr);
    // The advert tests read the log's whole lines too, with their time prefix.
    engine->log().set_listener([this](engine::LogLevel, std::string_view message, std::string_view line) {
      messages.emplace_back(message);
      lines.emplace_back(line);
    });
    engine::Engine* e = engine.get();
    engine::register_widget_kinds(
        e->kinds(), {[e](std::string_view path) { return e->assets().load_as<engine::ImageAsset>(path); }});
    loop = std::make_unique<engine::Loop>(*engine);
    资源::单例().玩家存档 = std::make_shared<存档数据>();
    file_ops.fixture = this;
    存档::单例().设置文件操作(&file_ops);
  }
  void stop_engine() {
    重置所有单例();
    loop.reset();
    engine.reset();
  }

  // Messages logged since the last call, without the engine's own start-up line.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    for (std::string& m : messages)
      if (m.rfind("version ", 0) != 0) out.push_back(std::move(m));
    messages.clear();
    return out;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) loop->step();
  }
  // Steps frames of `step_seconds` until `seconds` more of game time have passed.
  void run_for(double seconds, double step_seconds = 0.25) {
    double end = engine->world().time() + seconds - 1e-9;
    while (engine->world().time() < end) loop->step(step_seconds);
  }
  double now() const { return engine->world().time(); }

  // Fires a callback on a thread of its own, as a phone SDK does.
  template <class F>
  void on_sdk_thread(F f) {
    std::thread t(f);
    t.join();
  }

  testing_support::TempDir data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Loop> loop;
  std::shared_ptr<ScriptedRewardedVideoSdk> sdk = std::make_shared<ScriptedRewardedVideoSdk>();
  std::vector<std::string> messages, lines;
  int saves = 0;
  CountingFileOps file_ops;
};

using Lines = std::vector<std::string>;
