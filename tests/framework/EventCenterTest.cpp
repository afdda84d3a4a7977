#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "framework/事件.h"
#include "framework/事件目录.h"

namespace {

// A panel-like receiver that writes what it was called with into a shared log.
struct 记录者 : engine::Component {
  std::vector<std::string>* 日志;
  std::string 名;
  记录者(std::vector<std::string>* l, std::string n) : 日志(l), 名(std::move(n)) {}
  void 无参() { 日志->push_back(名); }
  void 另一个() { 日志->push_back(名 + "'"); }
  void 布尔(bool v) { 日志->push_back(名 + (v ? ":真" : ":假")); }
  void 一参(const int32_t& v) { 日志->push_back(名 + ":" + std::to_string(v)); }
  void 二参(engine::ObjectRef o, std::string s) { 日志->push_back(名 + ":" + std::to_string(o.index) + "," + s); }
};

class EventCenter : public WorldFixture {
 protected:
  记录者* 新记录者(const std::string& 名) {
    return world.get(world.create(名))->add_component<记录者>(&日志, 名);
  }
  事件& 中心 = 事件::单例();
  std::vector<std::string> 日志;
};

using V = std::vector<std::string>;

TEST_F(EventCenter, AddTwiceCallsTwiceAndRemoveTakesOneAtATime) {
  记录者* a = 新记录者("a");
  记录者* b = 新记录者("b");
  中心.添加监听事件(事件目录::更新灵石, 监听器(a, &记录者::无参));
  中心.添加监听事件(事件目录::更新灵石, 监听器(b, &记录者::无参));
  中心.添加监听事件(事件目录::更新灵石, 监听器(a, &记录者::无参));
  中心.触发事件(事件目录::更新灵石);
  EXPECT_EQ(日志, (V{"a", "b", "a"}));

  // The last equal listener goes; a freshly built listener of the same pair is equal.
  日志.clear();
  中心.移除监听事件(事件目录::更新灵石, 监听器(a, &记录者::无参));
  中心.触发事件(事件目录::更新灵石);
  EXPECT_EQ(日志, (V{"a", "b"}));

  // Same receiver with another method, or another receiver: not equal, nothing removed.
  日志.clear();
  中心.移除监听事件(事件目录::更新灵石, 监听器(a, &记录者::另一个));
  中心.移除监听事件(事件目录::更新灵石, 监听器(新记录者("c"), &记录者::无参));
  中心.触发事件(事件目录::更新灵石);
  EXPECT_EQ(日志, (V{"a", "b"}));

  // Emptied, the name raises nothing and keeps its entry; a new listener is then called alone.
  日志.clear();
  中心.移除监听事件(事件目录::更新灵石, 监听器(a, &记录者::无参));
  中心.移除监听事件(事件目录::更新灵石, 监听器(b, &记录者::无参));
  中心.触发事件(事件目录::更新灵石);
  EXPECT_TRUE(日志.empty());
  EXPECT_TRUE(中心.有条目("更新灵石"));
  中心.添加监听事件(事件目录::更新灵石, 监听器(b, &记录者::另一个));
  中心.触发事件(事件目录::更新灵石);
  EXPECT_EQ(日志, (V{"b'"}));
}

TEST_F(EventCenter, UnknownNamesAreQuiet) {
  记录者* a = 新记录者("a");
  EXPECT_NO_THROW(中心.触发事件(事件目录::更新寿命));
  EXPECT_NO_THROW(中心.触发事件<int32_t>("没人登记", 3));
  EXPECT_NO_THROW(中心.移除监听事件(事件目录::更新寿命, 监听器(a, &记录者::无参)));
  EXPECT_FALSE(中心.有条目("更新寿命"));
}

TEST_F(EventCenter, ArgumentsReachTheListeners) {
  记录者* a = 新记录者("a");
  中心.添加监听事件(事件目录::高级刷新, 监听器(a, &记录者::一参));
  中心.添加监听事件(事件目录::道具飞行, 监听器(a, &记录者::二参));
  中心.触发事件(事件目录::高级刷新, 1);
  中心.触发事件(事件目录::道具飞行, engine::ObjectRef{9, 1}, "灵气");
  EXPECT_EQ(日志, (V{"a:1", "a:9,灵气"}));
}

// Each row uses a name already holding no-argument listeners with another kind.
TEST_F(EventCenter, AMismatchedKindIsAnErrorAndChangesNothing) {
  记录者* a = 新记录者("a");
  中心.添加监听事件("名", 监听器(a, &记录者::无参));
  中心.添加监听事件("二", 监听器(a, &记录者::二参));
  struct 行 {
    const char* 说明;
    std::function<void()> 操作;
  };
  std::vector<行> 表 = {
      {"add int", [&] { 中心.添加监听事件("名", 监听器(a, &记录者::一参)); }},
      {"remove int", [&] { 中心.移除监听事件("名", 监听器(a, &记录者::一参)); }},
      {"raise int", [&] { 中心.触发事件<int32_t>("名", 1); }},
      {"raise (object, string) on no-arg", [&] { 中心.触发事件<engine::ObjectRef, std::string>("名", {}, ""); }},
      {"raise no-arg on (object, string)", [&] { 中心.触发事件("二"); }},
      // Same arity, other argument types: another kind.
      {"raise (node, string)", [&] { 中心.触发事件<控件节点, std::string>("二", {}, ""); }},
      {"raise (object, int)", [&] { 中心.触发事件<engine::ObjectRef, int32_t>("二", {}, 0); }},
  };
  for (const 行& r : 表) {
    EXPECT_THROW(r.操作(), 事件类型错误) << r.说明;
    EXPECT_TRUE(日志.empty()) << r.说明;
  }
  try {
    中心.触发事件<int32_t>("名", 1);
  } catch (const 事件类型错误& e) {
    EXPECT_STREQ(e.what(), "event \"名\" holds listeners taking no argument, used here with (int)");
  }
  中心.触发事件("名");
  中心.触发事件<engine::ObjectRef, std::string>("二", engine::ObjectRef{4, 1}, "x");
  EXPECT_EQ(日志, (V{"a", "a:4,x"}));
}

TEST_F(EventCenter, ARaiseCallsTheListAsItStoodWhenItBegan) {
  记录者* a = 新记录者("a");
  记录者* b = 新记录者("b");
  记录者* c = 新记录者("c");
  // a removes itself and adds c; b clears the whole center. Everyone of the snapshot is called.
  struct 改动者 : engine::Component {
    记录者 *a, *c;
    std::vector<std::string>* 日志;
    改动者(记录者* a_, 记录者* c_, std::vector<std::string>* l) : a(a_), c(c_), 日志(l) {}
    void 自删() {
      日志->push_back("self");
      事件::单例().移除监听事件(事件目录::更新地图, 监听器(this, &改动者::自删));
      事件::单例().添加监听事件(事件目录::更新地图, 监听器(c, &记录者::无参));
    }
  };
  auto* m = world.get(world.create("m"))->add_component<改动者>(a, c, &日志);
  中心.添加监听事件(事件目录::更新地图, 监听器(m, &改动者::自删));
  中心.添加监听事件(事件目录::更新地图, 监听器(a, &记录者::无参));
  中心.触发事件(事件目录::更新地图);
  EXPECT_EQ(日志, (V{"self", "a"}));
  日志.clear();
  中心.触发事件(事件目录::更新地图);
  EXPECT_EQ(日志, (V{"a", "c"}));

  struct 清空者 : engine::Component {
    void 清空() { 事件::单例().清空事件中心(); }
  };
  auto* q = world.get(world.create("q"))->add_component<清空者>();
  中心.添加监听事件(事件目录::更新鸿运, 监听器(q, &清空者::清空));
  中心.添加监听事件(事件目录::更新鸿运, 监听器(b, &记录者::无参));
  日志.clear();
  中心.触发事件(事件目录::更新鸿运);
  EXPECT_EQ(日志, (V{"b"}));
  EXPECT_FALSE(中心.有条目("更新鸿运"));
}

TEST_F(EventCenter, AnErrorInAListenerEndsTheRaise) {
  struct 抛出者 : engine::Component {
    void 抛() { throw std::runtime_error("bad row"); }
  };
  auto* t = world.get(world.create("t"))->add_component<抛出者>();
  记录者* a = 新记录者("a");
  中心.添加监听事件(事件目录::更新战力, 监听器(t, &抛出者::抛));
  中心.添加监听事件(事件目录::更新战力, 监听器(a, &记录者::无参));
  EXPECT_THROW(中心.触发事件(事件目录::更新战力), std::runtime_error);
  EXPECT_TRUE(日志.empty());
}

TEST_F(EventCenter, ClearDropsEveryNameAndListener) {
  记录者* a = 新记录者("a");
  中心.添加监听事件(事件目录::更新灵气, 监听器(a, &记录者::无参));
  中心.添加监听事件(事件目录::地图按钮, 监听器(a, &记录者::布尔));
  中心.清空事件中心();
  中心.触发事件(事件目录::更新灵气);
  EXPECT_FALSE(中心.有条目("更新灵气"));
  EXPECT_FALSE(中心.有条目("地图按钮"));
  EXPECT_TRUE(日志.empty());
  // With the entry gone, the name may take any kind again.
  中心.添加监听事件<int32_t>("更新灵气", 监听器(a, &记录者::一参));
  中心.触发事件<int32_t>("更新灵气", 5);
  EXPECT_EQ(日志, (V{"a:5"}));
}

TEST_F(EventCenter, ListenersOfGoneReceiversAreNeverCalled) {
  记录者* a = 新记录者("a");
  记录者* b = 新记录者("b");
  记录者* c = 新记录者("c");
  for (记录者* r : {a, b, c}) 中心.添加监听事件(事件目录::更新修为, 监听器(r, &记录者::无参));

  // b's panel is closed: from that moment on it hears nothing, even before the frame ends.
  world.destroy(b->object_ref());
  中心.触发事件(事件目录::更新修为);
  EXPECT_EQ(日志, (V{"a", "c"}));
  step();
  日志.clear();
  // A new receiver may now sit in b's old slot: the old listener still does not reach it.
  记录者* d = 新记录者("d");
  中心.添加监听事件(事件目录::更新修为, 监听器(d, &记录者::无参));
  中心.触发事件(事件目录::更新修为);
  EXPECT_EQ(日志, (V{"a", "c", "d"}));

  // A shared record as receiver: gone when its last owner lets go.
  struct 单位 {
    std::vector<std::string>* 日志;
    void 判断是否可升级() { 日志->push_back("unit"); }
  };
  auto u = std::make_shared<单位>(单位{&日志});
  中心.添加监听事件(事件目录::判断灵气升级, 监听器(u, &单位::判断是否可升级));
  日志.clear();
  中心.触发事件(事件目录::判断灵气升级);
  EXPECT_EQ(日志, (V{"unit"}));
  u.reset();
  中心.触发事件(事件目录::判断灵气升级);
  EXPECT_EQ(日志, (V{"unit"}));
}

}  // namespace
