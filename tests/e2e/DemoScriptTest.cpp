/*
 * Runs the xiuxian binary headless on demo scripts and judges it from outside, by its exit status,
 * its error output and the tree.json found in the run's directory. Each test owns a temporary
 * directory that serves as the working directory, so relative script names resolve there. One test
 * drives a whole script to success; the other makes a press and a misspelt step fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Options.h"
#include "tests/e2e/RunBinary.h"
#include "tests/runtime/TempDir.h"

namespace {

using testing_support::run_xiuxian;
using testing_support::TempDir;

std::vector<std::string> demo_arguments(const TempDir& dir, const std::string& script) {
  return {"--headless", "--demo", "--seed", "3", "--data-dir", (dir.path() / "data").string(), "--script", script};
}

TEST(DemoScript, TheDemoIsDrivenThroughTheBinary) {
  TempDir dir;
  auto run = run_xiuxian(demo_arguments(dir, std::string(XIUXIAN_E2E_SCRIPTS) + "/demo.script"), dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  std::string tree = dir.read("tree.json");
  // The counter after the presses, with its place on screen in design pixels from the top left.
  EXPECT_NE(tree.find("{\"name\": \"计数\", \"active\": true, \"components\": [\"Text\"], \"text\": \"稍后的按钮按到了\", "
                      "\"rect\": [90, 490, 900, 100], \"children\": []}"),
            std::string::npos)
      << tree;
  // Rects read left, top, width, height: this button spans 300 to 780 across, so it is centred on
  // x = 540.
  EXPECT_NE(tree.find("{\"name\": \"禁用\", \"active\": true, \"components\": [\"Image\", \"Button\"], "
                      "\"interactable\": false, \"rect\": [300, 1030, 480, 140]"),
            std::string::npos);
  // The list stacked by its layout group and sized by its fitter.
  EXPECT_NE(tree.find("{\"name\": \"列表\", \"active\": true, \"components\": [\"VerticalLayoutGroup\", "
                      "\"ContentSizeFitter\"], \"rect\": [140, 1580, 800, 220]"),
            std::string::npos);
  // The row lies 10 pixels inside the list on the left, right and bottom: 140 + 10 = 150, 800 - 20
  // = 780, and 1730 + 60 ends 10 short of 1580 + 220.
  EXPECT_NE(tree.find("\"text\": \"第三行\u3000在这里\", \"rect\": [150, 1730, 780, 60]"), std::string::npos);
}

TEST(DemoScript, AFailingStepEndsTheRunWithStatusTwoAndItsLine) {
  TempDir dir;
  dir.write("bad.script", "frames 1\n# the veil covers it\npress 被盖住\nquit\n");
  auto run = run_xiuxian(demo_arguments(dir, "bad.script"), dir.path());
  EXPECT_EQ(run.status, app::kExitScriptFailed);
  EXPECT_NE(run.err.find("xiuxian: bad.script:3: press 被盖住: no pressable button after 300 frames: 首页/被盖住 is "
                         "covered at (540, 1280) by 首页/面纱\n"),
            std::string::npos)
      << run.err;

  dir.write("typo.script", "frames 1\nprss 按钮\n");
  auto typo = run_xiuxian(demo_arguments(dir, "typo.script"), dir.path());
  EXPECT_EQ(typo.status, app::kExitScriptFailed);
  EXPECT_NE(typo.err.find("typo.script:2: unknown step \"prss\""), std::string::npos) << typo.err;
}

}  // namespace
