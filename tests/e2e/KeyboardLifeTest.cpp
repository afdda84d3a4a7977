/*
 * Plays the 键盘 script through the binary, strict and seeded; the save file is checked as well as
 * the status, because status 0 alone would not show that anything was written.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/RunBinary.h"
#include "tests/runtime/TempDir.h"

namespace {

TEST(KeyboardLife, ALifeBegunAndPlayedWithTheKeyboardAlone) {
  testing_support::TempDir dir;
  auto run = testing_support::run_xiuxian({"--headless", "--strict", "--seed", "3", "--data-dir",
                                           (dir.path() / "data").string(), "--script",
                                           std::string(XIUXIAN_E2E_SCRIPTS) + "/键盘.script"},
                                          dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "cd.txt")) << "the life was begun and saved";
}

}  // namespace
