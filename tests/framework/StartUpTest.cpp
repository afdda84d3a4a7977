#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/修仙游戏.h"
#include "framework/单例重置.h"
#include "framework/方法.h"
#include "framework/框架挂钩.h"
#include "framework/游戏信息.h"
#include "framework/音效.h"
#include "framework/首页.h"

namespace {

using V = std::vector<std::string>;

// Listens for an event, to show when the event center is cleared.
struct 监听者 : engine::Component {
  V* 日志;
  explicit 监听者(V* l) : 日志(l) {}
  void 听() { 日志->push_back("heard"); }
};

class StartUpTest : public GameFixture {
 protected:
  void SetUp() override {
    启动(XIUXIAN_ASSETS);
    修仙游戏 游戏;
    // The services above the framework, as their layers will install them: they record when
    // they run and what is already up by then.
    游戏.安装([this](engine::Engine&) {
      框架挂钩::单例().资源初始化 = [this] {
        顺序.push_back("资源");
        EXPECT_TRUE(音效::已存在() && 音效::单例().已初始化());
        EXPECT_NE(找("版本信息"), nullptr);
        EXPECT_FALSE(engine->display().multi_touch());
        EXPECT_EQ(UI::单例().调用<首页>("UI/首页/首页"), nullptr);  // not registered yet
      };
      框架挂钩::单例().广告初始化 = [this] {
        顺序.push_back("广告");
        // Something the services register now is dropped when the title starts.
        auto* l = world().get(world().create("监听者"))->add_component<监听者>(&听到);
        world().keep_across_scenes(l->object_ref());
        事件::单例().添加监听事件(事件目录::更新灵石, 监听器(l, &监听者::听));
      };
    });
    游戏.start(*engine);
  }

  engine::Button* 按钮(std::string_view 名称) {
    engine::SceneObject* o = 找(名称);
    return o ? o->get_component<engine::Button>() : nullptr;
  }

  // Agrees on the consent scene and runs until the title is registered and started.
  首页* 到首页() {
    按钮("同意")->click();
    for (int i = 0; i < 10; ++i) {
      帧();
      if (首页* t = UI::单例().调用<首页>("UI/首页/首页"); t && t->started()) return t;
    }
    return nullptr;
  }

  // Ends this run and starts the game again on the same data directory, without the services
  // above the framework.
  void 重启() { 先做再重启([] {}); }
  // … with `偏好文件` as the preference file (absent: none).
  void 重启(const std::optional<std::string>& 偏好文件) {
    先做再重启([&] {
      const std::filesystem::path 文件 = data.path() / "prefs.ini";
      std::filesystem::remove(文件);
      if (偏好文件) std::ofstream(文件, std::ios::binary) << *偏好文件;
    });
  }
  template <class F>
  void 先做再重启(F 之间) {
    重置所有单例();
    loop.reset();
    engine.reset();
    之间();
    启动(XIUXIAN_ASSETS);
    修仙游戏 游戏;
    游戏.start(*engine);
  }

  V 顺序, 听到;
};

TEST_F(StartUpTest, ServicesComeUpBeforeTheTitleClearsTheEventCenter) {
  EXPECT_EQ(engine->scenes().current(), "协议");
  首页* 标题 = 到首页();
  ASSERT_NE(标题, nullptr);
  EXPECT_EQ(顺序, (V{"资源", "广告"}));
  EXPECT_EQ(engine->display().target_frame_rate(), 60);
  EXPECT_FALSE(事件::单例().有条目("更新灵石"));
  事件::单例().触发事件(事件目录::更新灵石);
  EXPECT_TRUE(听到.empty());
  EXPECT_EQ(标题->object().parent(), UI::单例().层级[0]);
  // The services live on objects of their own that outlive the scene.
  ASSERT_NE(找("方法"), nullptr);
  EXPECT_TRUE(找("方法")->persistent());
  ASSERT_NE(找("音效"), nullptr);
  EXPECT_TRUE(找("音效")->persistent());
  for (const char* 名 : {"0", "1", "2", "3"}) EXPECT_NE(标题->获取组件<engine::Button>(名), nullptr) << 名;
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(StartUpTest, TheVersionLabelHangsOnTheTopLayerAndOutlivesCloseAll) {
  ASSERT_NE(到首页(), nullptr);
  engine::SceneObject* 标签 = 找("版本信息");
  ASSERT_NE(标签, nullptr);
  EXPECT_EQ(标签->parent(), UI::单例().层级[4]);
  EXPECT_EQ(标签->rect().anchor_min, (engine::Vec2{1, 0}));
  EXPECT_EQ(标签->rect().anchor_max, (engine::Vec2{1, 0}));
  EXPECT_EQ(标签->rect().pivot, (engine::Vec2{1, 0}));
  auto* 文本 = 标签->get_component<engine::Text>();
  ASSERT_NE(文本, nullptr);
  EXPECT_FALSE(文本->raycast_target());
  EXPECT_NE(标签->get_component<engine::ContentSizeFitter>(), nullptr);
  ASSERT_NE(标签->get_component<engine::Outline>(), nullptr);
  EXPECT_EQ(文本->text(), "版本v1.2.3\u3000FPS:0");

  // Close all: a new title (its start clears the center again), the stand-in gone, the label kept.
  按钮("0")->click();
  帧(2);
  ASSERT_NE(UI::单例().调用<面板>("UI/首页/开局"), nullptr);
  首页* 旧标题 = UI::单例().调用<首页>("UI/首页/首页");
  auto* l = world().get(world().create("监听者"))->add_component<监听者>(&听到);
  事件::单例().添加监听事件(事件目录::更新寿命, 监听器(l, &监听者::听));
  engine::Ref<首页> 旧(旧标题);
  UI::单例().关闭所有();
  帧(3);
  EXPECT_FALSE(旧);
  EXPECT_EQ(UI::单例().调用<面板>("UI/首页/开局"), nullptr);
  首页* 新标题 = UI::单例().调用<首页>("UI/首页/首页");
  ASSERT_NE(新标题, nullptr);
  EXPECT_FALSE(事件::单例().有条目("更新寿命"));
  EXPECT_EQ(找("版本信息"), 标签);
  EXPECT_EQ(UI::单例().面板字典.size(), 1u);
  EXPECT_EQ(world().get(UI::单例().层级[0])->child_count(), 1u);
}

TEST_F(StartUpTest, CloseAllWithNothingOpenStillOpensTheTitle) {
  engine->scenes().load_now("协议");  // no UI yet: its first use builds the canvas
  UI::单例().关闭所有();
  帧(2);
  EXPECT_NE(UI::单例().调用<首页>("UI/首页/首页"), nullptr);
}

TEST_F(StartUpTest, TheTitleButtons) {
  ASSERT_NE(到首页(), nullptr);
  // "0" and "1" open their screens on layer 0 (stand-ins until those screens exist), which
  // close again on "返回".
  for (const char* 路径 : {"UI/首页/开局", "UI/首页/转世"}) {
    按钮(std::string(路径) == "UI/首页/开局" ? "0" : "1")->click();
    帧(2);
    面板* p = UI::单例().调用<面板>(路径);
    ASSERT_NE(p, nullptr) << 路径;
    EXPECT_EQ(p->object().parent(), UI::单例().层级[0]);
    p->获取组件<engine::Button>("返回")->click();
    帧();
    EXPECT_EQ(UI::单例().调用<面板>(路径), nullptr);
  }
  // "2" opens the join-group link from the settings file.
  按钮("2")->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("mqqopensdkapi://bizAgent/qm/qr?url=http%3A%2F%2Fqm.qq.com%2Fcgi-bin%2Fqm%2Fqr%3F", 0), 0u);
  // "3" quits at once: nothing more runs, and nothing is saved.
  按钮("3")->click();
  EXPECT_TRUE(engine->quit_requested());
  EXPECT_EQ(engine->exit_status(), 0);
  EXPECT_FALSE(std::filesystem::exists(data.path() / "cd.txt"));
}

TEST_F(StartUpTest, JoiningTheGroupFallsBackToTheWebPageAndSaysWhenNothingOpens) {
  ASSERT_NE(到首页(), nullptr);
  const std::string 网页 = "https://qm.qq.com/cgi-bin/qm/qr?from=app&p=android&jump_from=webapi&k=";
  // No messaging client: its link is tried, then the page in the browser, and nothing is said.
  未处理的协议 = {"mqqopensdkapi"};
  按钮("2")->click();
  帧();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[0].starts_with("mqqopensdkapi://")) << opened[0];
  EXPECT_TRUE(opened[1].starts_with(网页)) << opened[1];
  EXPECT_EQ(找("操作提示"), nullptr);

  // Neither: the note beside the button says so, and goes after a while.
  opened.clear();
  未处理的协议 = {"mqqopensdkapi", "https"};
  按钮("2")->click();
  帧();
  EXPECT_EQ(opened.size(), 2u);
  engine::SceneObject* 提示 = 找("操作提示");
  ASSERT_NE(提示, nullptr);
  EXPECT_EQ(提示->find_child("文本")->get_component<engine::Text>()->text(), 方法::加群失败提示);
  loop->step(2.5);
  帧();
  EXPECT_EQ(找("操作提示"), nullptr);
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(StartUpTest, RefusingConsentQuits) {
  按钮("拒绝")->click();
  EXPECT_TRUE(engine->quit_requested());
  EXPECT_EQ(engine->exit_status(), 0);
  EXPECT_TRUE(顺序.empty());
}

TEST_F(StartUpTest, AgreeingIsKeptSoLaterStartsOpenOnTheTitle) {
  ASSERT_NE(到首页(), nullptr);
  帧();  // the frame's end writes the preferences
  重启();
  EXPECT_EQ(engine->scenes().current(), "首页");
  EXPECT_EQ(找("拒绝"), nullptr);
  首页* 标题 = nullptr;
  for (int i = 0; i < 10 && !(标题 && 标题->started()); ++i) {
    帧();
    标题 = UI::单例().调用<首页>("UI/首页/首页");
  }
  ASSERT_NE(标题, nullptr);
  EXPECT_TRUE(标题->started());

  // Only a readable agreement counts; whatever else the file holds, the player is asked again.
  struct 情形 {
    const char* 名;
    std::optional<std::string> 文件;
    const char* 场景;
  };
  const 情形 情形表[] = {
      {"no file", std::nullopt, "协议"},
      {"agreed", "同意协议 = int:1\n", "首页"},
      {"agreed beside a line that does not read", "同意协议 = int:1\n音乐 = float:loud\n", "首页"},
      {"the agreement's line garbled", "同意协议 = int:yes\n音乐 = float:4\n", "协议"},
      {"another number", "同意协议 = int:2\n", "协议"},
      {"another type", "同意协议 = string:1\n", "协议"},
      {"not text at all", std::string("\xff\xfe\0\x01\x02", 5), "协议"},
  };
  for (const 情形& c : 情形表) {
    重启(c.文件);
    EXPECT_EQ(engine->scenes().current(), c.场景) << c.名;
  }
}

TEST_F(StartUpTest, RefusingConsentIsNotKept) {
  按钮("拒绝")->click();
  帧();
  重启();
  EXPECT_EQ(engine->scenes().current(), "协议");
  EXPECT_FALSE(engine->preferences().has_key("同意协议"));
}

TEST_F(StartUpTest, TheFrameRateShowsZeroUntilHalfASecondThenTheCeilingOfTheRate) {
  ASSERT_NE(到首页(), nullptr);
  engine::SceneObject* 标签 = 找("版本信息");
  auto* 信息 = 标签->get_component<游戏信息>();
  auto* 文本 = 标签->get_component<engine::Text>();
  // Start measuring from a clean interval, in steps that add up exactly.
  信息->count = 0;
  信息->deltaTime = 0;
  信息->帧率 = 0;
  struct Step {
    double seconds;
    const char* shown;
  };
  const Step steps[] = {
      {0.125, "FPS:0"}, {0.125, "FPS:0"}, {0.125, "FPS:0"},
      {0.125, "FPS:8"},   // 4 frames in 0.5 s
      {0.25, "FPS:8"},    // 0.25 s: still measuring
      {0.5, "FPS:3"},     // 2 frames in 0.75 s: 2.67, shown as its ceiling
      {1.0, "FPS:1"},     // one frame of a whole second
  };
  for (const Step& s : steps) {
    loop->step(s.seconds);
    EXPECT_EQ(文本->text(), std::string("版本v1.2.3\u3000") + s.shown) << s.seconds;
  }
  EXPECT_EQ(游戏信息::文字("0.1.0", 59.2f), "版本v0.1.0\u3000FPS:60");
}

}  // namespace
