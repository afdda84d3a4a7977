// Fights on the board. One tap on a monster is one exchange: the player's blow at once, the
// monster's answer a frame later, so the tap's save holds the first and the next save the
// second. A blow takes a tenth of the attacker's power, rounded up. Beating a neutral monster
// unlocks the cards above it; beating a hostile monster or a lord ends the block on exploring,
// and a beaten lord never comes back.
#include "base/Numeric.h"
#include "data/存档.h"
#include "engine/core/Require.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/声音名.h"
#include "framework/音效.h"
#include "rules/必有.h"
#include "screens/主页.h"
#include "screens/弹框.h"

int32_t 主页::伤害(int64_t 战斗力) { return base::ceil_to_int32(base::f32(战斗力) * 0.1f); }

engine::Routine 主页::战斗(std::shared_ptr<场景交互单位> d, engine::ObjectRef o, int32_t n) {
  攻击(d, o, n);
  co_await engine::next_frame();
  // Also after a killing blow: the beaten monster's power reads 0 and its answer does nothing.
  被攻击(d);
}

void 主页::攻击(const std::shared_ptr<场景交互单位>& d, engine::ObjectRef o, int32_t n) {
  单位& 我 = 必有(wj->单位, "玩家.单位");
  单位& 怪 = 必有(d->单位, "场景交互单位.单位");
  怪.当前战斗力(base::wrap_sub(怪.当前战斗力(), 伤害(我.当前战斗力())));
  if (怪.当前战斗力() > 0) {
    if (engine::SceneObject* 牌 = 对象(o))
      engine::require_component<engine::Text>(engine::require_child(*牌, "文本")).set_text(d->名称());
    return;
  }
  wj->可探索 = true;
  音效::提示(声音名::胜利);
  标记已交互(*d, o, n);
  更新探索按钮();
  const int64_t q = d->灵气奖励();
  const int64_t s = d->灵石奖励();
  我.天地灵气(base::wrap_add(我.天地灵气(), q));
  wj->灵石(base::wrap_add(wj->灵石(), s));
  if (q >= 1) 生成灵气奖励(n, q);
  if (s >= 1) 生成灵石奖励(n, s);
  if (d->类型 == 牌类::中立单位) 解锁(n - 3);
  if (d->类型 == 牌类::领主) 必有(必有(wj->地图, "玩家.地图").领主字典, "地图.领主字典").remove(d->领主索引);
  // Resolved like every other card: a later redraw never shows it again, nor pays it twice.
  d->已交互 = true;
}

void 主页::被攻击(const std::shared_ptr<场景交互单位>& d) {
  单位& 我 = 必有(wj->单位, "玩家.单位");
  const 单位& 怪 = 必有(d->单位, "场景交互单位.单位");
  我.当前战斗力(base::wrap_sub(我.当前战斗力(), 伤害(怪.当前战斗力())));
  事件::单例().触发事件(事件目录::更新战力);
  if (我.当前战斗力() <= 0) 战败();
}

void 主页::战败() {
  音效::提示(声音名::失败);
  UI::单例().打开<弹框>(弹框::路径, 1, [](弹框* 框) {
    if (框) 框->初始化弹框("战败", "你失败了", "战败");
  });
  存档::单例().存储数据存档();
}

void 主页::解锁(int32_t k) {
  while (k >= 0) {
    if (wj->场景交互单位数组.is_null() || k >= wj->场景交互单位数组.length()) return;
    const std::shared_ptr<场景交互单位>& 牌 = wj->场景交互单位数组[k];
    if (!牌) return;
    牌->可交互 = true;
    // A card whose object has not arrived yet picks the state up when it does.
    if (auto it = 交互按钮字典.find(k); it != 交互按钮字典.end()) {
      if (engine::Button* 按钮 = it->second.get()) {
        按钮->set_interactable(true);
        if (engine::SceneObject* 锁 = 按钮->object().find_child("锁定")) 锁->set_active(false);
      }
    }
    if (k < 3 || 牌->类型 == 牌类::中立单位) return;
    k -= 3;
  }
}
