// Fortune: every month of age fills the bar by one step; a full bar empties over three seconds
// and pays ten random rewards along it, from right to left: an item, heaven-and-earth qi or
// spirit stones, each of a random level with that level's amount. The payout owns the bar's
// fill while it runs and shows the real progress again when it ends.
#include "base/Format.h"
#include "base/Numeric.h"
#include "data/资源.h"
#include "engine/core/Require.h"
#include "engine/ui/Image.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/方法.h"
#include "framework/声音名.h"
#include "framework/音效.h"
#include "rules/必有.h"
#include "rules/概率阶梯.h"
#include "screens/主页.h"

void 主页::更新鸿运() {
  单位& 我 = 必有(wj->单位, "玩家.单位");
  const int64_t 上限 = 我.鸿运上限();
  auto& 进度条 = 需要组件<engine::Image>("鸿运进度条");
  auto& 进度文本 = 文本("鸿运进度文本");
  进度条.set_fill_amount(base::f32(我.鸿运进度()) / base::f32(上限));
  进度文本.set_text(base::format("{0}/{1}", 我.鸿运进度(), 上限));
  if (我.鸿运进度() != 上限) return;
  我.鸿运进度(0);
  进度文本.set_text(base::format("{0}/{1}", 我.鸿运进度(), 上限));
  start_routine(触发鸿运());
}

engine::Routine 主页::触发鸿运() {
  音效::提示(声音名::鸿运);
  float f = 1.0f;
  int32_t c = 0;
  float x = 263.0f;
  for (int i = 0; i < 300; ++i) {
    if (c == 0) {
      c = 30;
      生成鸿运奖励(x);
      x -= 55.0f;
    }
    c -= 1;
    f -= 0.0033f;
    需要组件<engine::Image>("鸿运进度条").set_fill_amount(f);
    co_await engine::wait_seconds(0.01);
  }
  更新鸿运();
}

void 主页::生成鸿运奖励(float f) {
  方法& 工具 = 方法::单例();
  const int32_t 种类档 = 累计概率档位(工具.随机数(0.0f, 1.0f), 鸿运奖励类型概率);
  int32_t 类型 = 种类档 < 0 ? 0 : 种类档;
  const int32_t 等级档 = 累计概率档位(工具.随机数(0.0f, 1.0f), 鸿运奖励等级);
  const int32_t 等级 = (等级档 < 0 ? 鸿运奖励等级.length() - 1 : 等级档) + 1;
  const int32_t 数量 = 鸿运奖励等级对应数量[等级 - 1];

  std::vector<std::shared_ptr<道具>> 候选;
  if (类型 == 0) {
    for (const auto& [索引, 物品] : 资源::单例().道具索引字典)
      if (物品 && 物品->等级 == 等级) 候选.push_back(物品);
    // A table without an item of this level pays the level's amount in stones instead, so a
    // payout still makes its ten rewards.
    if (候选.empty()) 类型 = 2;
  }

  engine::ObjectRef 标签 = 创建标签("UI/主页/牌子/鸿运奖励", 获取对象("鸿运进度条").g, {f, 0}, "");
  auto* 文字 = &engine::require_component<engine::Text>(*对象(标签));
  单位& 我 = 必有(wj->单位, "玩家.单位");
  if (类型 == 2) {
    wj->灵石(base::wrap_add(wj->灵石(), 数量));
    文字->set_text(base::format("灵石×{0}", 数量));
    start_routine(飞行轨迹携程(标签, 0, 1));
  } else if (类型 == 1) {
    我.天地灵气(base::wrap_add(我.天地灵气(), 数量));
    文字->set_text(base::format("天地灵气×{0}", 数量));
    事件::单例().触发事件(事件目录::道具飞行, 标签, std::string("灵气"));
  } else {
    const auto& 选中 = 候选[static_cast<size_t>(工具.随机数(0, static_cast<int32_t>(候选.size()) - 1))];
    文字->set_text(选中->名称.str());
    wj->道具出入背包(0, 选中->索引, 1);
    事件::单例().触发事件(事件目录::道具飞行, 标签, std::string("财富"));
  }
}
