// The start-up from end to end through the real binary: the script agrees on the consent
// scene, waits for the title, writes the widget tree and presses the title's "3".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniJson.h"
#include "tests/e2e/RunBinary.h"
#include "tests/runtime/TempDir.h"

namespace {

using mini_json::Value;

const Value* child(const Value& o, const std::string& name) {
  for (const Value& c : o["children"].array())
    if (c["name"].string() == name) return &c;
  return nullptr;
}

bool has_component(const Value& o, const std::string& kind) {
  for (const Value& k : o["components"].array())
    if (k.string() == kind) return true;
  return false;
}

TEST(SpineScript, AgreeReachTheTitleAndQuitThroughIt) {
  testing_support::TempDir dir;
  auto run = testing_support::run_xiuxian(
      {"--headless", "--strict", "--data-dir", (dir.path() / "data").string(), "--script", XIUXIAN_SPINE_SCRIPT},
      dir.path());
  ASSERT_EQ(run.status, 0) << run.err;

  Value tree = mini_json::parse(testing_support::slurp(dir.path() / "首页树.json"));
  const Value* canvas = nullptr;
  for (const Value& top : tree.array()) {
    EXPECT_NE(top["name"].string(), "协议");  // the consent scene is gone
    if (top["name"].string() == "画布") canvas = &top;
  }
  ASSERT_NE(canvas, nullptr);
  const auto& layers = (*canvas)["children"].array();
  const std::vector<std::string> names = {"底层", "中层", "上层", "顶层", "弹层"};
  ASSERT_EQ(layers.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(layers[i]["name"].string(), names[i]);

  const Value* title = child(layers[0], "UI/首页/首页");
  ASSERT_NE(title, nullptr);
  const std::vector<std::pair<std::string, std::string>> buttons = {
      {"0", "开始修仙"}, {"1", "转世轮回"}, {"2", "加入群聊"}, {"3", "退出游戏"}};
  for (const auto& [name, label] : buttons) {
    const Value* b = child(*title, name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(has_component(*b, "Button")) << name;
    EXPECT_TRUE((*b)["interactable"].boolean()) << name;
    const Value* text = child(*b, "文本");
    ASSERT_NE(text, nullptr) << name;
    EXPECT_EQ((*text)["text"].string(), label);
  }

  const Value* label = child(layers[4], "版本信息");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ((*label)["text"].string().rfind("版本v", 0), 0u);
  // In the lower right corner of the 1080 × 1920 screen (rects from the top left).
  const auto& r = (*label)["rect"].array();
  EXPECT_NEAR(r[0].number() + r[2].number(), 1080, 0.5);
  EXPECT_NEAR(r[1].number() + r[3].number(), 1920, 0.5);
  EXPECT_GT(r[2].number(), 0);
}

}  // namespace
