// A world of its own for each test, made current so that the singletons find it, with every
// error that escapes a handler collected; the singletons are dropped before the world goes.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/单例重置.h"

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture() {
    engine::World::set_current(&world);
    world.set_error_handler([this](std::exception_ptr e, const std::string& context) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        errors.push_back(context + ": " + ex.what());
      }
    });
  }
  ~WorldFixture() override {
    重置所有单例();
    engine::World::set_current(nullptr);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.begin_frame(1.0 / 60);
      world.run_starts();
      world.run_updates();
      world.run_routines();
      world.run_destruction();
    }
  }

  engine::World world;
  std::vector<std::string> errors;
};
