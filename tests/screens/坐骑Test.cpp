// The mounts through their real buttons, opened from the status bar over the home board: the
// rows a new life sees, buying, riding (and the status bar and fleeing following), the advert
// mounts with the simulated adverts paying, closed early or failing, the listener's lifetime,
// and lives whose mount table came back damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdScript.h"
#include "data/存档格式.h"
#include "data/资源.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "screens/主页.h"
#include "screens/坐骑.h"
#include "主页夹具.h"

namespace {

// What one row shows.
struct 行状态 {
  std::string 介绍;
  bool 按钮 = false;  // the container
  bool 装备 = false;  // the action button in it
  std::string 标签;

  friend bool operator==(const 行状态&, const 行状态&) = default;
  friend std::ostream& operator<<(std::ostream& out, const 行状态& r) {
    return out << "{" << r.介绍 << " | " << r.按钮 << r.装备 << " " << r.标签 << "}";
  }
};

// Counts an event.
struct 计数器 {
  int 次数 = 0;
  void 加() { ++次数; }
};

class 坐骑测试 : public 主页夹具 {
 protected:
  explicit 坐骑测试(SimulatedAdMode 广告 = SimulatedAdMode::Fill) : 主页夹具(false, 广告) {}

  // A new life (unless the test made one) on the home board with the status bar, events
  // counted.
  void 开局(bool 新的 = true) {
    if (新的) 新生();
    打开主页(true);
    事件::单例().添加监听事件(事件目录::更新坐骑, 监听器(更新坐骑, &计数器::加));
    事件::单例().添加监听事件(事件目录::更新灵石, 监听器(更新灵石, &计数器::加));
  }

  void 打开坐骑() {
    运行("press 按钮栏/坐骑\nframes 3");
    ASSERT_NE(面(), nullptr);
  }
  坐骑* 面() const { return UI::单例().调用<坐骑>(坐骑::路径); }

  std::vector<行状态> 行() const {
    std::vector<行状态> 结果;
    engine::SceneObject* 列表 = 标签("坐骑列表");
    if (!列表) return 结果;
    for (engine::ObjectRef c : 列表->children()) {
      engine::SceneObject* o = engine->world().get(c);
      if (!o || o->destroy_pending()) continue;
      engine::SceneObject* 按钮 = o->find_child("按钮");
      engine::SceneObject* 装备 = 按钮->find_child("装备");
      结果.push_back({文字(o->find_child("介绍")), 按钮->active_self(), 装备->active_self(),
                      文字(装备->find_child("装备文本"))});
    }
    return 结果;
  }

  // A press on row k's action button; it must be on screen.
  void 按行(int k) { 运行("press 坐骑列表/#" + std::to_string(k) + "/按钮/装备\nframes 2"); }

  // The life as the last save written holds it.
  int32_t 存档中的解锁数量() {
    if (存档记录.empty()) return -1;
    auto 读出 = 解码存档(存档记录.back());
    if (!读出) return -2;
    auto 存档 = 读出.value();
    const int32_t n = 存档->存档字典->at(wj->开档时间.str())->解锁坐骑数量;
    释放存档(存档);
    return n;
  }

  std::string 坐骑名() const { return 文字(标签("坐骑名称")); }

  std::shared_ptr<计数器> 更新坐骑 = std::make_shared<计数器>();
  std::shared_ptr<计数器> 更新灵石 = std::make_shared<计数器>();
};

std::string 介绍(const 坐骑信息& m) { return 坐骑::介绍(m); }

TEST(坐骑介绍, NamesTheChanceAsAWholePercentageAndThePrice) {
  struct Case {
    坐骑信息 坐骑;
    const char* 文字;
  };
  const Case cases[] = {
      {{"毛驴", 0, 0.3f}, "毛驴\u3000逃跑成功率30%\n\n价格：0灵石"},
      {{"白鹤", -1, 0.5f}, "白鹤\u3000逃跑成功率50%\n\n价格：广告"},
      {{"青鸾", 80000, 0.25f}, "青鸾\u3000逃跑成功率25%\n\n价格：80000灵石"},
      {{"真龙", 2147483647, 1.0f}, "真龙\u3000逃跑成功率100%\n\n价格：2147483647灵石"},
      {{"", 5, 0.0f}, "\u3000逃跑成功率0%\n\n价格：5灵石"},
      {{"快马", 1, 0.666f}, "快马\u3000逃跑成功率67%\n\n价格：1灵石"},
  };
  for (const Case& c : cases) EXPECT_EQ(介绍(c.坐骑), c.文字);
}

TEST_F(坐骑测试, ANewLifeRidesMountZeroAndIsOfferedOnlyTheNext) {
  开局();
  打开坐骑();
  EXPECT_EQ(面()->object().parent(), UI::单例().层级[1]);
  const auto& 表 = *wj->坐骑字典;
  std::vector<行状态> 应有;
  // "装备" stays set on the rows whose "按钮" is hidden; only the ridden one is switched off.
  for (const auto& [k, m] : 表)
    应有.push_back({介绍(m), k <= 1, k != 0, k == 0 ? "装备" : (m.Item2 == -1 ? "广告获得" : "购买")});
  EXPECT_EQ(行(), 应有);
  EXPECT_EQ(行()[1].标签, "购买") << "the shipped table sells mount 1 for stones";
  EXPECT_EQ(行()[2].介绍, "踏雪驹\u3000逃跑成功率40%\n\n价格：广告");
  EXPECT_EQ(坐骑名(), "毛驴");
}

TEST_F(坐骑测试, BuyingTakesExactlyThePriceAndTooFewStonesChangeNothing) {
  开局();
  const int32_t 价格 = wj->坐骑字典->at(1).Item2;
  wj->灵石(价格 - 1);
  打开坐骑();
  const std::vector<行状态> 之前 = 行();
  按行(1);
  EXPECT_EQ(行(), 之前);
  EXPECT_EQ(wj->灵石(), 价格 - 1);
  EXPECT_EQ(wj->解锁坐骑数量, 1);
  EXPECT_EQ(更新灵石->次数, 0);

  wj->灵石(价格);
  按行(1);
  EXPECT_EQ(wj->灵石(), 0);
  EXPECT_EQ(wj->解锁坐骑数量, 2);
  EXPECT_EQ(wj->当前坐骑, 0) << "bought, not ridden yet";
  EXPECT_EQ(更新灵石->次数, 1);
  EXPECT_EQ(更新坐骑->次数, 0);
  EXPECT_EQ(文字(标签("灵石文本")), "灵石：0") << "the board's counter follows";
  const std::vector<行状态> 之后 = 行();
  EXPECT_EQ(之后[1], (行状态{之前[1].介绍, true, true, "装备"}));
  EXPECT_EQ(之后[2], (行状态{之前[2].介绍, true, true, "广告获得"}));
  EXPECT_FALSE(之后[3].按钮);
  EXPECT_FALSE(之后[0].装备);
}

TEST_F(坐骑测试, RidingSwapsTheButtonsAndTheBarAndFleeingFollow) {
  新生();
  wj->解锁坐骑数量 = 2;
  // A fixture table: the donkey never gets away, the horse always does.
  wj->坐骑字典->at(0).Item3 = 0.0f;
  wj->坐骑字典->at(1).Item3 = 1.0f;
  摆牌({{4, 怪物牌(牌类::敌对单位, 1)}});
  开局(false);
  点("逃跑");
  帧(3);
  EXPECT_EQ(文字(全部("逃跑结果").back()), "<color=#ffb3b3>逃跑失败</color>");

  打开坐骑();
  按行(1);
  EXPECT_EQ(wj->当前坐骑, 1);
  EXPECT_EQ(更新坐骑->次数, 1);
  EXPECT_EQ(坐骑名(), "青鬃马") << "the bar shows the new mount at once";
  std::vector<行状态> 现在 = 行();
  EXPECT_EQ(现在[0].装备, true);
  EXPECT_EQ(现在[0].标签, "装备");
  EXPECT_EQ(现在[1].装备, false);
  EXPECT_EQ(现在[1].介绍, "青鬃马\u3000逃跑成功率100%\n\n价格：800灵石");
  // Only the ridden row says it is ridden.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(标签("坐骑列表")->child(k)->find_child("按钮")->find_child("骑乘中")->active_self(), k == 1) << k;
  // The ridden row has no button to press; the other unlocked one rides back.
  EXPECT_FALSE(engine->pointer().pressable(*标签("坐骑列表")->child(1)->find_child("按钮")->find_child("装备")->get_component<engine::Button>()));
  运行("press UI/坐骑/坐骑/框/返回\nframes 2");
  EXPECT_EQ(面(), nullptr);
  EXPECT_EQ(更新坐骑->次数, 1);

  for (int i = 0; i < 20; ++i) {
    摆牌({{4, 怪物牌(牌类::敌对单位, 1)}});
    页()->更新场景交互单位(0);
    页()->更新探索按钮();
    帧(3);
    点("逃跑");
    帧(2);
    ASSERT_EQ(文字(全部("逃跑结果").back()), "<color=#ffffff>逃跑成功</color>") << i;
  }
  EXPECT_EQ(engine->error_count(), 0u);
}

TEST_F(坐骑测试, AnAdvertMountUnlocksOnlyWhenTheAdvertPays) {
  开局();
  wj->解锁坐骑数量 = 2;
  打开坐骑();
  ASSERT_EQ(行()[2].标签, "广告获得");
  运行("seconds 2");  // the first advert loads

  // Closed before its end: nothing.
  按行(2);
  ASSERT_NE(标签("模拟广告"), nullptr);
  运行("seconds 1\npress 模拟广告/关闭\nseconds 2");
  EXPECT_EQ(wj->解锁坐骑数量, 2);
  EXPECT_EQ(行()[2].标签, "广告获得");

  // Watched to the end: unlocked, saved at once, not ridden.
  const size_t 存档数 = 存档记录.size();
  按行(2);
  运行("seconds 7");
  EXPECT_EQ(wj->解锁坐骑数量, 3);
  EXPECT_EQ(wj->当前坐骑, 0);
  EXPECT_EQ(行()[2], (行状态{介绍(wj->坐骑字典->at(2)), true, true, "装备"}));
  EXPECT_TRUE(行()[3].按钮);
  ASSERT_GT(存档记录.size(), 存档数);
  EXPECT_EQ(存档中的解锁数量(), 3);

  // A second reward in the same opening unlocks nothing.
  AdScript::单例().播放广告(2);
  运行("seconds 7");
  EXPECT_EQ(wj->解锁坐骑数量, 3);

  // Reopened, the panel listens again; closed, it no longer does.
  运行("press UI/坐骑/坐骑/框/关闭\nframes 2");
  ASSERT_EQ(面(), nullptr);
  事件::单例().触发事件(事件目录::坐骑解锁);
  EXPECT_EQ(wj->解锁坐骑数量, 3);
  打开坐骑();
  事件::单例().触发事件(事件目录::坐骑解锁);
  事件::单例().触发事件(事件目录::坐骑解锁);
  EXPECT_EQ(wj->解锁坐骑数量, 4);
  EXPECT_EQ(engine->error_count(), 0u);
}

class 坐骑播放失败测试 : public 坐骑测试 {
 protected:
  坐骑播放失败测试() : 坐骑测试(SimulatedAdMode::PlayFail) {}
};

TEST_F(坐骑播放失败测试, AnAdvertThatFailsToPlayUnlocksNothing) {
  开局();
  wj->解锁坐骑数量 = 2;
  打开坐骑();
  运行("seconds 2");
  按行(2);
  运行("seconds 3");
  EXPECT_EQ(wj->解锁坐骑数量, 2);
  EXPECT_EQ(行()[2].标签, "广告获得");
  EXPECT_EQ(engine->error_count(), 0u);
}

struct 损坏情形 {
  const char* 名字;
  void (*损坏)(玩家&);
  // For the first four rows: whether "按钮" is shown, and whether "装备" can be seen in it.
  std::vector<bool> 按钮, 装备;
};

const 损坏情形 kDamaged[] = {
    // Keys 0, 1, 3, ...: the next key is 1 as ever, and 3 waits behind the gap.
    {"Gap", [](玩家& p) { p.坐骑字典->remove(2); }, {true, true, false, false}, {false, true, false, false}},
    // Riding a key the table lacks: every unlocked mount can be ridden.
    {"MissingRiddenKey",
     [](玩家& p) {
       p.当前坐骑 = 40;
       p.解锁坐骑数量 = 2;
     },
     {true, true, true, false},
     {true, true, true, false}},
    // A price that is neither stones nor an advert cannot be paid.
    {"PriceBelowAdvert",
     [](玩家& p) {
       p.坐骑字典->at(1).Item2 = -5;
       p.灵石(100);
     },
     {true, true, false, false},
     {false, false, false, false}},
    // Unlocked beyond the table's end.
    {"CountPastTheEnd", [](玩家& p) { p.解锁坐骑数量 = 2147483647; }, {true, true, true, true}, {false, true, true, true}},
};

class 坐骑损坏测试 : public 坐骑测试, public ::testing::WithParamInterface<损坏情形> {};

TEST_P(坐骑损坏测试, ShowsTheRowsItCanAndEveryButtonWorks) {
  const 损坏情形& c = GetParam();
  开局();
  c.损坏(*wj);
  打开坐骑();
  const std::vector<行状态> 现在 = 行();
  ASSERT_GE(现在.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(现在[i].按钮, c.按钮[i]) << i;
    EXPECT_EQ(现在[i].按钮 && 现在[i].装备, c.装备[i]) << i;
  }
  // Every button of those rows can be pressed without an error; from the last up, so that a
  // ride never hides the button pressed next.
  for (size_t i = 4; i-- > 0;)
    if (现在[i].按钮 && 现在[i].装备) 按行(static_cast<int>(i));
  EXPECT_EQ(engine->error_count(), 0u) << (messages.empty() ? "" : messages.back());
  EXPECT_EQ(wj->灵石(), std::string(c.名字) == "PriceBelowAdvert" ? 100 : 0) << "no stones came from a purchase";
}

INSTANTIATE_TEST_SUITE_P(Lives, 坐骑损坏测试, ::testing::ValuesIn(kDamaged),
                         [](const ::testing::TestParamInfo<损坏情形>& info) { return std::string(info.param.名字); });

TEST_F(坐骑测试, ALifeWithoutAMountTableListsNothing) {
  开局();
  wj->坐骑字典.reset();
  打开坐骑();
  EXPECT_TRUE(行().empty());
  运行("press UI/坐骑/坐骑/框/返回\nframes 2");
  EXPECT_EQ(面(), nullptr);
  EXPECT_EQ(engine->error_count(), 0u);
}

}  // namespace
