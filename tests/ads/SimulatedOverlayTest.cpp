#include <gtest/gtest.h>

#include <algorithm>

#include "AdFixture.h"
#include "ads/SimulatedAdPlayer.h"
#include "ads/SimulatedRewardedVideoSdk.h"
#include "ads/安装广告服务.h"
#include "ads/模拟广告面板.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetPreparer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Preparing.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/修仙游戏.h"
#include "framework/框架挂钩.h"
#include "framework/首页.h"

namespace {

// Stands for the drawing side: counts the templates it is asked to get ready, and to keep ready
// (each with a handle it watches).
struct 记下的准备 final : engine::AssetPreparer {
  std::vector<std::string> 模板;
  std::vector<std::pair<std::string, std::weak_ptr<void>>> 留着;
  bool prepare(const engine::TemplateAsset& templ) override {
    模板.push_back(templ.path());
    return true;
  }
  std::shared_ptr<void> keep_ready(const engine::TemplateAsset& templ) override {
    auto handle = std::make_shared<int>(0);
    留着.emplace_back(templ.path(), handle);
    return handle;
  }
  size_t 次数(std::string_view 路径) const { return static_cast<size_t>(std::count(模板.begin(), 模板.end(), 路径)); }
};

struct 丹药记录 : engine::Component {
  int 次数 = 0;
  void 领取丹药() { ++次数; }
};

// The game from its start, with the advert service installed as the app installs it: the
// consent scene, the title, the start-up's service calls; then adverts on screen.
class SimulatedOverlayTest : public AdFixture {
 protected:
  void SetUp() override {
    修仙游戏 游戏;
    游戏.安装([](engine::Engine& e) {
      安装广告服务(e, SimulatedAdMode::Fill);
      框架挂钩::单例().资源初始化 = [] { 资源::单例().初始化(); };
    });
    游戏.start(*engine);
    find("同意")->get_component<engine::Button>()->click();
    // Not through UI::单例() before the title's scene: that would build the canvas in the
    // consent scene, which the scene load then takes away.
    auto title = [this] {
      engine::SceneObject* o = find("UI/首页/首页");
      return o ? o->get_component<首页>() : nullptr;
    };
    for (int i = 0; i < 10 && !(title() && title()->started()); ++i) step();
    ASSERT_NE(title(), nullptr);
    存档::单例().设置文件操作(&file_ops);
  }

  engine::SceneObject* find(std::string_view name) {
    engine::SceneObject* found = nullptr;
    auto look = [&](engine::ObjectRef top) {
      engine->world().visit(top, [&](engine::SceneObject& o) {
        if (!found && o.name() == name && o.active_in_hierarchy()) found = &o;
      });
    };
    for (engine::ObjectRef r : engine->world().scene_objects()) look(r);
    for (engine::ObjectRef r : engine->world().persistent_objects()) look(r);
    return found;
  }
  bool logged(const std::string& line) const { return std::find(messages.begin(), messages.end(), line) != messages.end(); }

  // A tap through the real pointer path, at the centre of the named object.
  void tap(std::string_view name) {
    engine::SceneObject* o = find(name);
    ASSERT_NE(o, nullptr) << name;
    auto* button = o->get_component<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    std::optional<engine::Vec2> at = pointer.press_point(*button);
    ASSERT_TRUE(at) << name << " cannot be pressed";
    pointer.press(*at);
    pointer.release(*at);
  }
  std::string countdown() { return find("倒计时")->get_component<engine::Text>()->text(); }

  engine::PointerInput pointer{engine->world()};
};

TEST_F(SimulatedOverlayTest, TheAdvertCoversEverythingCountsDownAndPaysWhenWatchedToTheEnd) {
  auto* 记录 = engine->world().get(engine->world().create("记录"))->add_component<丹药记录>();
  事件::单例().添加监听事件(事件目录::领取丹药, 监听器(记录, &丹药记录::领取丹药));
  const std::string p = AdScript::REWARD_VIDEO_AD_PLACEMENT_ID();
  EXPECT_TRUE(logged("InitSDK"));
  run_for(2.0);
  ASSERT_TRUE(logged("Developer callback onAdLoad :" + p));
  EXPECT_EQ(find("模拟广告"), nullptr);

  // The title's first button can be pressed until the advert comes up.
  auto* 开始 = find("0")->get_component<engine::Button>();
  std::optional<engine::Vec2> 开始点 = pointer.press_point(*开始);
  ASSERT_TRUE(开始点);

  AdScript::单例().播放广告(4);
  step();
  engine::SceneObject* 广告 = find("模拟广告");
  ASSERT_NE(广告, nullptr);
  engine::SceneObject* 层 = engine->world().get(UI::单例().层级[4]);
  EXPECT_EQ(广告->parent_object(), 层);
  EXPECT_EQ(广告->sibling_index(), static_cast<int>(层->child_count()) - 1);
  ASSERT_NE(find("版本信息"), nullptr);
  EXPECT_LT(find("版本信息")->sibling_index(), 广告->sibling_index()) << "above the version label";
  EXPECT_FALSE(pointer.pressable(*开始)) << "the advert takes every press";
  EXPECT_TRUE(engine->world().get(pointer.raycast(*开始点))->is_descendant_of(广告->ref()));
  EXPECT_EQ(countdown(), "5 秒后获得奖励");

  run_for(2.1);
  EXPECT_EQ(countdown(), "3 秒后获得奖励");
  float fill = find("填充")->get_component<engine::Image>()->fill_amount();
  EXPECT_GT(fill, 0.5f);
  EXPECT_LT(fill, 0.65f);
  EXPECT_EQ(记录->次数, 0);
  run_for(3.0);
  EXPECT_EQ(记录->次数, 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(find("模拟广告"), nullptr) << "gone at the end";
  EXPECT_TRUE(pointer.pressable(*开始));
  run_for(2.0);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Developer callback onAdLoad :" + p), 2)
      << "the next advert has loaded";
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(SimulatedOverlayTest, ClosingEarlyPaysNothingAndAPressOnTheAdvertIsAClick) {
  auto* 记录 = engine->world().get(engine->world().create("记录"))->add_component<丹药记录>();
  事件::单例().添加监听事件(事件目录::领取丹药, 监听器(记录, &丹药记录::领取丹药));
  run_for(2.0);
  AdScript::单例().播放广告(4);
  step();
  tap("广告画面");
  step();
  EXPECT_TRUE(logged("Developer callback onAdClick :" + AdScript::REWARD_VIDEO_AD_PLACEMENT_ID()));
  run_for(1.0);
  take();
  tap("关闭");
  step(2);
  EXPECT_EQ(find("模拟广告"), nullptr);
  Lines log = take();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("Developer onAdVideoClosedEvent------->", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("\"rewarded\":\"false\""), std::string::npos);
  EXPECT_EQ(log[1], "LoadReward");
  run_for(10.0);
  EXPECT_EQ(记录->次数, 0);
  EXPECT_EQ(saves, 0);
  // The next advert is there: a second try plays.
  AdScript::单例().播放广告(4);
  step();
  EXPECT_NE(find("模拟广告"), nullptr);
  EXPECT_EQ(engine->error_count(), 0u);
}

// The advert comes up in the frame it is asked for, so its pictures must be made before then:
// the drawing side is asked once to keep them ready, and that holds through an advert and after
// it, without asking again each frame.
TEST_F(SimulatedOverlayTest, TheAdvertsPicturesAreKeptReadyWhileNoneIsOnScreen) {
  记下的准备 准备;
  engine->assets().set_preparer(&准备);
  const std::string 面板 = std::string(模拟广告面板::资产);
  step(3);
  ASSERT_EQ(准备.留着.size(), 1u);
  EXPECT_EQ(准备.留着[0].first, 面板);
  run_for(2.0);
  AdScript::单例().播放广告(4);
  step();
  ASSERT_NE(find("模拟广告"), nullptr);
  // What lies on the backdrop waits to be made by the drawing side; nobody draws here, so it
  // shows after the longest wait.
  EXPECT_FALSE(pointer.pressable(*find("关闭")->get_component<engine::Button>()));
  step(engine::Preparing::kMostFrames + 1);
  tap("关闭");
  step(2);
  ASSERT_EQ(find("模拟广告"), nullptr);
  step(3);
  EXPECT_EQ(准备.留着.size(), 1u) << "asked once";
  EXPECT_FALSE(准备.留着[0].second.expired()) << "still held";
  EXPECT_LE(准备.次数(面板), 1u) << "not asked to prepare it frame after frame";
  engine->assets().set_preparer(nullptr);
  EXPECT_TRUE(准备.留着[0].second.expired()) << "let go with the drawing side";
  EXPECT_EQ(engine->error_count(), 0u);
}

}  // namespace
