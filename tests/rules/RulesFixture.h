// A headless engine of its own for each test over the game's real assets, a fresh data
// directory, a fixed seed and a fixed clock, with the real tables loaded. Tests that need a
// table the real one would hide a fault in replace rows of the data store directly (the tables
// are plain dictionaries). Also: reading a record's private fields by name through its member
// list, recording events in the order they are raised, and counting save writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/CivilTime.h"
#include "base/DurableFile.h"
#include "data/存档.h"
#include "data/玩家.h"
#include "data/道具.h"
#include "data/资源.h"
#include "engine/runtime/Engine.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/单例重置.h"
#include "tests/runtime/TempDir.h"
#include "tests/support/EngineHarness.h"

// A record's field by its name in the member list, private ones included.
template <class T, class R>
T& 字段(R& 记录, std::string_view 名称) {
  T* 找到 = nullptr;
  base::for_each_member<R>([&](const auto& 成员) {
    using 成员类型 = std::decay_t<decltype(成员)>;
    if constexpr (std::is_same_v<typename 成员类型::value_type, T>)
      if (成员.name == 名称) 找到 = &成员.of(记录);
  });
  if (!找到) throw std::logic_error("no field " + std::string(名称) + " of that type");
  return *找到;
}

// Appends its name to a shared log whenever its event is raised.
struct 事件记录器 {
  std::shared_ptr<std::vector<std::string>> 日志;
  std::string 名称;
  void 收到() { 日志->push_back(名称); }
};

// Counts the save writes (each durable write renames its temporary file once) and notes each
// one in the event log as "存档", so that a test sees where the saves fall among the events.
class 计数文件操作 : public base::FileOps {
 public:
  explicit 计数文件操作(std::shared_ptr<std::vector<std::string>> 日志) : m_日志(std::move(日志)) {}
  int rename(const std::string& from, const std::string& to) override {
    ++写入次数;
    m_日志->push_back("存档");
    return base::FileOps::rename(from, to);
  }
  int 写入次数 = 0;

 private:
  std::shared_ptr<std::vector<std::string>> m_日志;
};

class RulesFixture : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { stop(); }

  void start(uint64_t seed = 7, std::string now = "2024-03-03 14:05:09") {
    e = testing_support::boot_engine(testing_support::engine_options(XIUXIAN_ASSETS, data.path(), seed, now), nullptr);
    存档::单例().设置文件操作(&文件操作);
    资源::单例().初始化();
    ASSERT_TRUE(资源::单例().可以开始()) << 资源::单例().加载错误();
  }

  void stop() {
    重置所有单例();
    e.reset();
  }

  engine::Random& random() { return e->random(); }
  资源& 库() { return 资源::单例(); }

  // Records the named events into 日志, in the order they are raised.
  void 记录事件(std::initializer_list<事件名<>> 名称表) {
    for (const 事件名<>& 名 : 名称表) {
      auto 记录器 = std::make_shared<事件记录器>(事件记录器{日志, std::string(名.名称)});
      记录器们.push_back(记录器);
      事件::单例().添加监听事件(名, 监听器(记录器, &事件记录器::收到));
    }
  }

  // A new life on the loaded tables, every base attribute at 属性值.
  std::shared_ptr<玩家> 新人生(int32_t 属性值 = 100) {
    base::Dictionary<std::string, int32_t> 数值;
    for (const base::NullableString& 名称 : 属性名称()) 数值.add(名称.str(), 属性值);
    return 玩家::新建(0, base::Array<int32_t>(4), 属性名称(), 数值);
  }
  // An item row as the loader would make it.
  static std::shared_ptr<道具> 物品(int32_t 种类, int32_t 索引, int64_t 等级, int32_t 类型 = 0,
                                   std::string 名称 = {}) {
    auto 物 = std::make_shared<道具>();
    物->种类 = 种类;
    物->索引 = 索引;
    物->等级 = 等级;
    物->类型 = 类型;
    物->名称 = 名称.empty() ? "物品" + std::to_string(索引) : 名称;
    物->价值(10);
    物->基础价值 = 10;
    return 物;
  }
  // Replaces the item table (both dictionaries) with these rows, kinds 0 to 3 always present.
  void 换道具表(const std::vector<std::shared_ptr<道具>>& 行) {
    库().道具字典.clear();
    库().道具索引字典.clear();
    for (int32_t 种类 = 0; 种类 <= 3; ++种类) 库().道具字典.add(种类, {});
    for (const auto& 物 : 行) {
      库().道具字典.at(物->种类).add(物->索引, 物);
      库().道具索引字典.add(物->索引, 物);
    }
  }
  static base::Array<base::NullableString> 属性名称() {
    return {"体质", "天赋", "魅力", "运气", "智慧", "阵法", "炼丹", "种植", "采矿", "炼器"};
  }

  testing_support::TempDir data;
  std::unique_ptr<engine::Engine> e;
  std::shared_ptr<std::vector<std::string>> 日志 = std::make_shared<std::vector<std::string>>();
  计数文件操作 文件操作{日志};
  std::vector<std::shared_ptr<事件记录器>> 记录器们;
};
