// A running engine for each test: a fresh data directory, an asset root (the game's own, or a
// temporary one the test fills) and a loop to step. Errors the frame loop logs are collected.
// The singletons are dropped before the engine goes, so that the next test builds its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "framework/单例重置.h"
#include "tests/runtime/TempDir.h"
#include "tests/support/EngineHarness.h"

// Records every link it is given; those whose scheme is in `unhandled` are not opened (a device
// without a program for them), the rest are.
class RecordingUrlOpener final : public engine::UrlOpener {
 public:
  RecordingUrlOpener(std::vector<std::string>* opened, const std::set<std::string>* unhandled)
      : m_opened(opened), m_unhandled(unhandled) {}
  bool open(std::string_view url, engine::Log&) override {
    m_opened->emplace_back(url);
    return !m_unhandled->contains(engine::url_scheme(url));
  }

 private:
  std::vector<std::string>* m_opened;
  const std::set<std::string>* m_unhandled;
};

class GameFixture : public ::testing::Test {
 protected:
  ~GameFixture() override {
    重置所有单例();
    loop.reset();
    engine.reset();
  }

  // The game's assets, or (empty) the temporary root `assets`.
  void 启动(const std::filesystem::path& root = {}) {
    engine::EngineOptions options =
        testing_support::engine_options(root.empty() ? assets.path() : root, data.path(), 1);
    options.version = "1.2.3";
    options.url_opener = std::make_unique<RecordingUrlOpener>(&opened, &未处理的协议);
    engine = testing_support::boot_engine(std::move(options), nullptr, &errors);
    loop = std::make_unique<engine::Loop>(*engine);
  }

  // Copies a file of the game's assets into the temporary root.
  void 复制资产(const std::string& relative) {
    std::filesystem::path to = assets.path() / relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(XIUXIAN_ASSETS) / relative, to);
  }

  void 帧(int n = 1) {
    for (int i = 0; i < n; ++i) loop->step();
  }

  engine::World& world() { return engine->world(); }

  // The first object of that name anywhere (scene and persistent roots), or null.
  engine::SceneObject* 找(std::string_view name) { return testing_support::find_object(world(), name); }

  testing_support::TempDir assets, data;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Loop> loop;
  std::vector<std::string> errors;
  std::vector<std::string> opened;        // every link given to the platform, in order
  std::set<std::string> 未处理的协议;    // schemes the platform has no program for
};
