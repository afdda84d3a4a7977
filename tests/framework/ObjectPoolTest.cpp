#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/runtime/Scenes.h"
#include "framework/对象池.h"

namespace {

constexpr const char* 牌 = "UI/测试/牌";

class ObjectPoolTest : public GameFixture {
 protected:
  void SetUp() override {
    assets.write("UI/测试/牌.ui", "object 牌\n  object 字\n");
    启动();
    engine->scenes().add("空", [](engine::Engine&) {});
  }

  对象池& 池() { return 对象池::单例(); }

  engine::ObjectRef 新对象(const std::string& 名字) { return world().create(名字); }
  engine::SceneObject& 取(engine::ObjectRef r) { return *world().get(r); }
};

TEST_F(ObjectPoolTest, ParkedObjectsComeBackOldestFirstActiveAtTheTop) {
  std::vector<engine::ObjectRef> 停 = {新对象("一"), 新对象("二"), 新对象("三")};
  for (engine::ObjectRef r : 停) 池().存入对象(牌, r);

  // Parked: inactive, under "对象池" → a container named after the first object.
  engine::SceneObject* 容器 = 找("对象池");
  ASSERT_NE(容器, nullptr);
  ASSERT_EQ(容器->child_count(), 1u);
  engine::SceneObject& 池容器 = *容器->child(0);
  EXPECT_EQ(池容器.name(), "一");
  EXPECT_EQ(池容器.child_count(), 3u);
  for (engine::ObjectRef r : 停) {
    EXPECT_FALSE(取(r).active_self());
    EXPECT_EQ(取(r).parent(), 池容器.ref());
  }

  // The immediate form and the callback form draw from the same queue, in parking order.
  EXPECT_EQ(池().取出对象(牌), 停[0]);
  std::vector<engine::ObjectRef> 回来;
  池().取出对象(牌, [&](engine::ObjectRef r) { 回来.push_back(r); });
  EXPECT_EQ(回来, std::vector<engine::ObjectRef>{停[1]});  // at once, not a frame later
  EXPECT_EQ(池().取出对象(牌), 停[2]);
  const char* 名字[] = {"一", "二", "三"};
  for (size_t i = 0; i < 停.size(); ++i) {
    EXPECT_TRUE(取(停[i]).active_self());
    EXPECT_FALSE(取(停[i]).parent());
    EXPECT_EQ(取(停[i]).name(), 名字[i]);
  }
  EXPECT_EQ(池().对象字典.at(牌).列表.size(), 0u);
}

TEST_F(ObjectPoolTest, AnEmptyPoolLoadsANewCopyAndKeepsItsEntry) {
  池().存入对象(牌, 新对象("旧"));
  ASSERT_TRUE(池().取出对象(牌));

  // At once: the loader's copy keeps its own name.
  engine::ObjectRef 立即 = 池().取出对象(牌);
  ASSERT_TRUE(立即);
  EXPECT_EQ(取(立即).name(), "牌");
  ASSERT_NE(取(立即).find_child("字"), nullptr);

  // Across frames: the copy arrives later and is named after the path.
  std::vector<engine::ObjectRef> 回来;
  池().取出对象(牌, [&](engine::ObjectRef r) { 回来.push_back(r); });
  EXPECT_TRUE(回来.empty());
  帧(3);
  ASSERT_EQ(回来.size(), 1u);
  EXPECT_EQ(取(回来[0]).name(), 牌);
  EXPECT_TRUE(池().对象字典.contains(牌));

  // A name that was never parked and has no template gives nothing, both ways.
  EXPECT_FALSE(池().取出对象("UI/测试/没有"));
  回来.clear();
  池().取出对象("UI/测试/没有", [&](engine::ObjectRef r) { 回来.push_back(r); });
  帧(3);
  ASSERT_EQ(回来.size(), 1u);
  EXPECT_FALSE(回来[0]);
}

TEST_F(ObjectPoolTest, NothingDestroyedIsHandedOutAfterASceneLoad) {
  engine::ObjectRef 甲 = 新对象("甲");
  池().存入对象(牌, 甲);
  engine->scenes().load_now("空");
  EXPECT_FALSE(world().alive(甲));

  // The pool of the old scene is dropped; the object comes from the template.
  engine::ObjectRef 新 = 池().取出对象(牌);
  ASSERT_TRUE(world().alive(新));
  EXPECT_NE(新, 甲);
  EXPECT_FALSE(池().对象字典.contains(牌));

  // Parking again builds a new container in the new scene.
  池().存入对象(牌, 新);
  ASSERT_NE(找("对象池"), nullptr);
  EXPECT_EQ(池().取出对象(牌), 新);
}

TEST_F(ObjectPoolTest, AnObjectDestroyedWhileParkedIsSkipped) {
  engine::ObjectRef 甲 = 新对象("甲"), 乙 = 新对象("乙");
  池().存入对象(牌, 甲);
  池().存入对象(牌, 乙);
  world().destroy(甲);  // still there until the end of the frame, but already on its way out
  EXPECT_EQ(池().取出对象(牌), 乙);
  world().destroy(乙);
  帧();
  // A gone handle is not parked at all.
  池().存入对象(牌, 乙);
  EXPECT_EQ(取(池().取出对象(牌)).name(), "牌");
}

}  // namespace
