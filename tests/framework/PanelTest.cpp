#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "base/Error.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Preparing.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/方法.h"

namespace {

using V = std::vector<std::string>;

// Writes what happens to it into a shared log.
class 测试面板 : public 面板 {
 public:
  static inline V* 日志 = nullptr;
  void 点击(const std::string& 名称) override { 日志->push_back("点击 " + 名称); }

 protected:
  void start() override { 日志->push_back("start " + object().name()); }
  void update() override {
    if (!_已更新) 日志->push_back("update");
    _已更新 = true;
  }

 private:
  bool _已更新 = false;
};

class 另一种面板 : public 面板 {};

class PanelTest : public GameFixture {
 protected:
  void SetUp() override {
    测试面板::日志 = &日志;
    复制资产("画布.ui");
    assets.write("UI/测试/甲.ui", R"(object 甲
  rect stretch
  Text text=根
  object 按钮
    Button
    object 文本
      Text text=按
  object 隐藏 active=false
    Button
    Text text=隐
  object 同名
    Image
  object 包
    object 同名
      Text text=第二个
  object 关着 active=false
    object 里面
      Text text=里
)");
    启动();
  }

  engine::SceneObject* 层(int i) { return world().get(UI::单例().层级[i]); }

  V 日志;
};

TEST_F(PanelTest, TheCanvasHasItsFiveLayersInOrder) {
  UI& ui = UI::单例();
  engine::SceneObject* 画布 = world().get(ui.画布);
  ASSERT_NE(画布, nullptr);
  EXPECT_EQ(画布->name(), "画布");
  ASSERT_EQ(画布->child_count(), 5u);
  const char* 名称[] = {"底层", "中层", "上层", "顶层", "弹层"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(画布->child(i)->name(), 名称[i]);
    EXPECT_EQ(画布->child(i)->ref(), ui.层级[i]);
  }
}

TEST_F(PanelTest, OpenArrivesInALaterFrameCallbackThenRegisterThenStartThenUpdate) {
  // It starts in the frame it arrives, before that frame lays it out and draws it; its first
  // update is in the next.
  测试面板* 回调面板 = nullptr;
  UI::单例().打开<测试面板>("UI/测试/甲", 1, [&](测试面板* p) {
    回调面板 = p;
    // Attached and indexed, not yet named after its path nor registered.
    日志.push_back("callback " + p->object().name());
    EXPECT_EQ(UI::单例().调用<测试面板>("UI/测试/甲"), nullptr);
    EXPECT_EQ(p->object().parent(), UI::单例().层级[1]);
  });
  EXPECT_TRUE(日志.empty());
  EXPECT_EQ(层(1)->child_count(), 0u);
  帧();
  EXPECT_EQ(日志, (V{"callback 甲", "start UI/测试/甲"}));
  帧();
  EXPECT_EQ(日志, (V{"callback 甲", "start UI/测试/甲", "update"}));

  测试面板* p = UI::单例().调用<测试面板>("UI/测试/甲");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p, 回调面板);
  EXPECT_EQ(UI::单例().调用<另一种面板>("UI/测试/甲"), nullptr);
  const engine::LayoutRect& r = p->object().rect();
  EXPECT_EQ(r.offset_min(), (engine::Vec2{0, 0}));
  EXPECT_EQ(r.offset_max(), (engine::Vec2{0, 0}));
  EXPECT_EQ(r.scale, (engine::Vec3{1, 1, 1}));
}

TEST_F(PanelTest, ASecondOpenGivesTheOpenPanelAndMovesNothing) {
  UI::单例().打开<测试面板>("UI/测试/甲", 1);
  帧(2);
  测试面板* 已开 = UI::单例().调用<测试面板>("UI/测试/甲");
  size_t 对象数 = world().object_count();
  std::vector<面板*> 收到;
  UI::单例().打开<测试面板>("UI/测试/甲", 3, [&](测试面板* p) { 收到.push_back(p); });
  UI::单例().打开<另一种面板>("UI/测试/甲", 3, [&](另一种面板* p) { 收到.push_back(p); });
  EXPECT_EQ(收到, (std::vector<面板*>{已开, nullptr}));  // at once; null when not that class
  帧(2);
  EXPECT_EQ(world().object_count(), 对象数);
  EXPECT_EQ(已开->object().parent(), UI::单例().层级[1]);
  EXPECT_EQ(层(3)->child_count(), 0u);
}

TEST_F(PanelTest, AnOpenWhileTheFirstIsLoadingWaitsForItAndMakesNoCopy) {
  V 顺序;
  UI::单例().打开<测试面板>("UI/测试/甲", 0, [&](测试面板*) { 顺序.push_back("first"); });
  std::vector<测试面板*> 第二;
  UI::单例().打开<测试面板>("UI/测试/甲", 2, [&](测试面板* p) {
    顺序.push_back("second");
    第二.push_back(p);
    EXPECT_EQ(UI::单例().调用<测试面板>("UI/测试/甲"), p);  // it comes once the first is registered
  });
  UI::单例().打开<测试面板>("UI/测试/甲", 2);  // no callback at all
  帧(3);
  EXPECT_EQ(顺序, (V{"first", "second"}));
  ASSERT_EQ(第二.size(), 1u);
  EXPECT_EQ(第二[0], UI::单例().调用<测试面板>("UI/测试/甲"));
  EXPECT_EQ(层(0)->child_count(), 1u);
  EXPECT_EQ(层(2)->child_count(), 0u);
  EXPECT_EQ(日志, (V{"start UI/测试/甲", "update"}));
}

TEST_F(PanelTest, OpeningAMissingAssetIsAnErrorAndRegistersNothing) {
  bool 回调了 = false;
  UI::单例().打开<测试面板>("UI/测试/无", 0, [&](测试面板*) { 回调了 = true; });
  帧(2);
  EXPECT_FALSE(回调了);
  EXPECT_EQ(UI::单例().调用<测试面板>("UI/测试/无"), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot open the panel \"UI/测试/无\": no such template"), std::string::npos) << errors[0];
  // The failed name is not left loading: the next open tries again (and fails again).
  UI::单例().打开<测试面板>("UI/测试/无", 0);
  帧(2);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_THROW(UI::单例().打开<测试面板>("UI/测试/甲", 5), base::DataError);
}

TEST_F(PanelTest, ACallbackThatFailsLeavesNoPanelOnScreen) {
  UI::单例().打开<测试面板>("UI/测试/甲", 0, [](测试面板*) { throw base::DataError("bad row"); });
  帧(2);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(层(0)->child_count(), 0u);
  EXPECT_EQ(UI::单例().调用<测试面板>("UI/测试/甲"), nullptr);
}

TEST_F(PanelTest, CloseDestroysAtTheEndOfTheFrameAndForgetsTheName) {
  UI::单例().打开<测试面板>("UI/测试/甲", 0);
  帧(2);
  engine::ObjectRef o = UI::单例().调用<测试面板>("UI/测试/甲")->object_ref();
  UI::单例().关闭("UI/测试/甲");
  UI::单例().关闭("UI/测试/甲");  // no longer open: nothing happens
  UI::单例().关闭("UI/测试/从未");
  EXPECT_EQ(UI::单例().调用<测试面板>("UI/测试/甲"), nullptr);
  EXPECT_NE(world().get(o), nullptr);
  world().run_destruction();
  EXPECT_EQ(world().get(o), nullptr);
  // Opened again, it is a new panel.
  UI::单例().打开<测试面板>("UI/测试/甲", 0);
  帧(2);
  ASSERT_NE(UI::单例().调用<测试面板>("UI/测试/甲"), nullptr);
  EXPECT_NE(UI::单例().调用<测试面板>("UI/测试/甲")->object_ref(), o);
}

TEST_F(PanelTest, WakeUpIndexesTheActiveTreeByName) {
  UI::单例().打开<测试面板>("UI/测试/甲", 0);
  帧(2);
  测试面板& p = *UI::单例().调用<测试面板>("UI/测试/甲");
  // The panel's own object is indexed under the name it had while being attached.
  EXPECT_EQ(p.获取组件<engine::Text>("甲")->text(), "根");
  EXPECT_EQ(p.获取对象("甲").g, p.g);
  EXPECT_THROW(p.获取对象("UI/测试/甲"), base::DataError);
  EXPECT_EQ(p.g, p.object_ref());
  EXPECT_EQ(p.t.对象, p.object_ref());
  // A known name without a component of that kind gives null.
  EXPECT_NE(p.获取组件<engine::Button>("按钮"), nullptr);
  EXPECT_EQ(p.获取组件<engine::Image>("按钮"), nullptr);
  // Two objects of one name: the object is the first in tree order, the components of both
  // are searched in tree order.
  EXPECT_EQ(p.获取对象("同名").对象()->parent(), p.object_ref());
  EXPECT_NE(p.获取组件<engine::Image>("同名"), nullptr);
  EXPECT_EQ(p.获取组件<engine::Text>("同名")->text(), "第二个");
  EXPECT_EQ(p.UI组件.at("同名").size(), 2u);
  // Inactive at wake-up, or under something inactive: never indexed, even once shown.
  for (const char* 名 : {"隐藏", "关着", "里面"}) {
    EXPECT_THROW(p.获取组件<engine::Text>(名), base::DataError) << 名;
    EXPECT_THROW(p.获取对象(名), base::DataError) << 名;
  }
  // A component that is gone is skipped.
  world().destroy(*p.获取组件<engine::Image>("同名"));
  EXPECT_EQ(p.获取组件<engine::Image>("同名"), nullptr);
}

TEST_F(PanelTest, IndexedButtonsReachTheClickHandlerWithTheirName) {
  UI::单例().打开<测试面板>("UI/测试/甲", 0);
  帧(2);
  测试面板& p = *UI::单例().调用<测试面板>("UI/测试/甲");
  日志.clear();
  p.获取组件<engine::Button>("按钮")->click();
  EXPECT_EQ(日志, (V{"点击 按钮"}));

  // The button that was hidden at wake-up has no route to the panel.
  engine::SceneObject* 隐藏 = nullptr;
  world().visit(p.object_ref(), [&](engine::SceneObject& o) {
    if (o.name() == "隐藏") 隐藏 = &o;
  });
  隐藏->set_active(true);
  隐藏->get_component<engine::Button>()->click();
  EXPECT_EQ(日志, (V{"点击 按钮"}));

  // Once the panel is gone, a button that outlived it calls nothing.
  engine::ObjectRef 按钮 = p.获取对象("按钮").g;
  world().get(按钮)->set_parent({});
  UI::单例().关闭("UI/测试/甲");
  帧();
  world().get(按钮)->get_component<engine::Button>()->click();
  EXPECT_EQ(日志, (V{"点击 按钮"}));
}

TEST_F(PanelTest, LoadersGiveACopyOfATemplateAtOnceOrInALaterFrame) {
  engine::ObjectRef a = 方法::单例().加载<engine::SceneObject>("UI/测试/甲");
  engine::ObjectRef b = 方法::单例().加载<engine::SceneObject>("UI/测试/甲");
  ASSERT_NE(world().get(a), nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(world().get(a)->name(), "甲");
  EXPECT_FALSE(方法::单例().加载<engine::SceneObject>("UI/测试/无"));
  assets.write("文字/说明.txt", "正文");
  EXPECT_EQ(方法::单例().加载<engine::TextAsset>("文字/说明")->text(), "正文");
  EXPECT_EQ(方法::单例().加载<engine::SceneObject>("文字/说明"), engine::ObjectRef{});  // not a template

  std::vector<engine::ObjectRef> 到达;
  uint64_t 请求帧 = world().frame();
  方法::单例().加载<engine::SceneObject>("UI/测试/甲", [&](engine::ObjectRef o) {
    EXPECT_GT(world().frame(), 请求帧);
    到达.push_back(o);
  });
  方法::单例().加载<engine::SceneObject>("UI/测试/无", [&](engine::ObjectRef o) { 到达.push_back(o); });
  EXPECT_TRUE(到达.empty());
  帧();
  ASSERT_EQ(到达.size(), 2u);
  EXPECT_NE(world().get(到达[0]), nullptr);
  EXPECT_FALSE(到达[1]);
  // The routine lives on the service's object, so a scene load in between does not stop it.
  到达.clear();
  方法::单例().加载<engine::SceneObject>("UI/测试/甲", [&](engine::ObjectRef o) { 到达.push_back(o); });
  world().clear_scene();
  帧();
  EXPECT_EQ(到达.size(), 1u);
}

// A panel replaced by another stays, inert, while its successor is held back being made
// ready, and goes in the frame after the successor shows; a successor that never arrives does
// not keep it for more than two seconds.
TEST_F(PanelTest, APanelReplacedByAnotherStaysUntilTheOtherShows) {
  assets.write("UI/测试/乙.ui", "object 乙\n  rect stretch\n");
  UI::单例().打开<测试面板>("UI/测试/甲", 1);
  帧(2);
  测试面板* 甲 = UI::单例().调用<测试面板>("UI/测试/甲");
  ASSERT_NE(甲, nullptr);
  engine::Preparing* 预备 = nullptr;
  UI::单例().打开<另一种面板>("UI/测试/乙", 1, [&](另一种面板* p) {
    预备 = p->object().get_component<engine::Preparing>();
    if (!预备) 预备 = p->object().add_component<engine::Preparing>();  // no renderer here: held back by hand
  });
  甲->关闭于接替显示后("UI/测试/乙");
  EXPECT_FALSE(甲->获取组件<engine::Button>("按钮")->interactable_now());
  帧(3);
  ASSERT_NE(预备, nullptr);
  EXPECT_NE(UI::单例().调用<测试面板>("UI/测试/甲"), nullptr) << "kept while the other is held back";
  预备->set_enabled(false);
  帧(2);
  EXPECT_EQ(UI::单例().调用<测试面板>("UI/测试/甲"), nullptr);

  UI::单例().打开<测试面板>("UI/测试/甲", 1);
  帧(2);
  UI::单例().调用<测试面板>("UI/测试/甲")->关闭于接替显示后("UI/测试/无");
  帧(100);
  EXPECT_NE(UI::单例().调用<测试面板>("UI/测试/甲"), nullptr);
  帧(30);
  EXPECT_EQ(UI::单例().调用<测试面板>("UI/测试/甲"), nullptr);
}

}  // namespace
