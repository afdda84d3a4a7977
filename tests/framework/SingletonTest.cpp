#include <gtest/gtest.h>

#include <string_view>

#include "WorldFixture.h"
#include "framework/普通单例.h"
#include "framework/继承单例.h"

namespace {

struct 计数服务 : 普通单例<计数服务> {
  static inline int 构造次数 = 0;
  计数服务() { ++构造次数; }
  int 值 = 0;
};

struct 场景服务 : 继承单例<场景服务> {
  static constexpr std::string_view 类名 = "场景服务";
  static inline int 唤醒次数 = 0;
  void awake() override { ++唤醒次数; }
};

using Singletons = WorldFixture;

TEST_F(Singletons, PlainSingletonIsBuiltOnFirstUseAndKept) {
  计数服务::构造次数 = 0;
  EXPECT_EQ(计数服务::构造次数, 0);
  计数服务::单例().值 = 7;
  EXPECT_EQ(计数服务::构造次数, 1);
  EXPECT_EQ(&计数服务::单例(), &计数服务::单例());
  EXPECT_EQ(计数服务::单例().值, 7);
  EXPECT_EQ(计数服务::构造次数, 1);
}

TEST_F(Singletons, SceneSingletonLivesOnItsOwnObjectAcrossScenes) {
  场景服务::唤醒次数 = 0;
  // A component of the same class that the scene carries by itself is not the singleton.
  engine::ObjectRef 场景里的 = world.create("场景服务");
  world.get(场景里的)->add_component<场景服务>();
  EXPECT_FALSE(场景服务::已存在());

  场景服务& s = 场景服务::单例();
  EXPECT_EQ(场景服务::唤醒次数, 2);  // the wake-up ran while the getter attached it
  EXPECT_NE(&s, world.get(场景里的)->get_component<场景服务>());
  EXPECT_EQ(s.object().name(), "场景服务");
  EXPECT_TRUE(s.object().persistent());
  EXPECT_EQ(&场景服务::单例(), &s);

  world.clear_scene();  // a scene load
  EXPECT_EQ(world.get(场景里的), nullptr);
  EXPECT_EQ(&场景服务::单例(), &s);
  EXPECT_EQ(world.persistent_objects().size(), 1u);
}

TEST_F(Singletons, SceneSingletonIsRebuiltAfterItsObjectIsDestroyed) {
  engine::ObjectRef 旧对象 = 场景服务::单例().object_ref();
  world.destroy(旧对象);
  // Destruction happens at the end of the frame; until then the instance is still there.
  EXPECT_EQ(场景服务::单例().object_ref(), 旧对象);
  step();
  EXPECT_FALSE(场景服务::已存在());
  场景服务& 新 = 场景服务::单例();
  EXPECT_NE(新.object_ref(), 旧对象);
  EXPECT_EQ(新.object().name(), "场景服务");
  EXPECT_TRUE(新.object().persistent());
}

}  // namespace
