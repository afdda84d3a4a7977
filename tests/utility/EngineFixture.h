// A headless engine of its own for each test, over a fresh asset folder and data directory, with
// a fixed seed and a fixed clock, so that the services the game reaches through
// engine::Engine::current() (random, clock, assets, scenes) behave the same on every run. The
// singletons are dropped before the engine goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CivilTime.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Loop.h"
#include "framework/单例重置.h"
#include "tests/runtime/TempDir.h"
#include "tests/support/EngineHarness.h"

class EngineFixture : public ::testing::Test {
 protected:
  ~EngineFixture() override { stop(); }

  // Starts the engine; a test may call it again (after stop()) with another clock or seed.
  void start(std::string now = "2024-03-03 14:05:09", uint64_t seed = 7, std::filesystem::path asset_root = {}) {
    e = testing_support::boot_engine(
        testing_support::engine_options(asset_root.empty() ? assets.path() : asset_root, data.path(), seed, now), &log);
    loop = std::make_unique<engine::Loop>(*e);
  }

  void stop() {
    重置所有单例();
    loop.reset();
    e.reset();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) loop->step();
  }

  testing_support::TempDir assets, data;
  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<engine::Loop> loop;
  std::vector<std::string> log;
};
