// The home board, where the game is played: the stones, age and map of the life, the fortune
// bar, a board of fifteen card slots in three columns and five rows, and explore or flee. A tap
// on a card gathers it, tries its formation, opens its merchant or strikes one blow of a fight,
// and ends by writing the save; explore and flee never save by themselves. Gains are credited
// at once; the labels that fly to a counter only redraw it when they arrive.
//
// Card objects and labels arrive and fly across frames. A card object that arrives after its
// board was redrawn, or after the panel has closed, is destroyed on arrival (its load runs on
// the utility service's object, which outlives the panel). Labels that fly over a UI layer are
// destroyed together with the panel, so a lost life or a return to the title never leaves one
// behind.
//
//   UI::单例().打开<主页>("UI/主页/主页", 1);   // after the status bar, when a life begins
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/dotnet/Array.h"
#include "data/场景交互单位.h"
#include "data/玩家.h"
#include "engine/core/Geometry.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/控件节点.h"
#include "framework/键码.h"
#include "framework/面板.h"

class 主页 : public 面板 {
 public:
  static constexpr int32_t 格数 = 15;

  主页();

  // ---- The board (主页.cpp, 主页_牌子.cpp) ----

  void 点击(const std::string& 名称) override;
  // Listens to "按下": Space or Enter presses "探索" or "逃跑", whichever is shown, as a tap
  // would (so nothing happens while a panel covers it); Enter goes to the focus ring instead
  // while one is shown.
  void 按键(键码 键);
  void 更新灵石();
  void 更新寿命();
  void 更新地图();
  // Redraws the board: the main one for v = 0, the secret realm's for any other v.
  void 更新场景交互单位(int32_t v);
  void 更新探索按钮();
  // Listens to "更新修为": a realm advance sounds.
  void 境界突破();
  void 探索();
  void 逃跑();
  engine::Routine 创建逃跑结果提示(std::string 文本, std::string 颜色);
  void 创建交互对象(std::shared_ptr<场景交互单位> d, int32_t n, int32_t v);

  // ---- Fights (主页_战斗.cpp) ----

  engine::Routine 战斗(std::shared_ptr<场景交互单位> d, engine::ObjectRef o, int32_t n);
  void 攻击(const std::shared_ptr<场景交互单位>& d, engine::ObjectRef o, int32_t n);
  void 被攻击(const std::shared_ptr<场景交互单位>& d);
  // Opens the defeat dialog and writes the save, so that quitting at the dialog comes back to
  // it (a life whose power is 0 is a lost fight waiting for its answer).
  void 战败();
  void 解锁(int32_t v);
  // One blow of an attacker with that power: a tenth of it, rounded up in single precision.
  static int32_t 伤害(int64_t 战斗力);

  // ---- How a life ends (主页_结局.cpp) ----

  // On opening the board: a lost fight not yet answered opens its dialog again, and so does a
  // life past its lifespan.
  void 恢复结局();
  // After a month has passed: the old-age dialog when the age has reached the lifespan, unless
  // a dialog waits for another choice (a defeat goes first).
  void 判断寿终();
  // Listener of "更新修为": the ascension dialog, once, when the life reaches the last realm.
  void 判断飞升();

  // ---- Gains and their labels (主页_奖励.cpp) ----

  void 生成灵气奖励(int32_t n, int64_t n1);
  void 生成灵石奖励(int32_t n, int64_t n1);
  void 灵石奖励(控件节点 tt, int32_t v);
  void 灵石飞行(engine::ObjectRef o, int32_t v);
  // Flies o to "寿命文本" (v nonzero) or "灵石文本" over UI layer v1, then redraws both.
  engine::Routine 飞行轨迹携程(engine::ObjectRef o, int32_t v, int32_t v1);
  void 创建飞行道具(std::shared_ptr<场景交互单位> d, int32_t n, std::string str2);
  engine::Routine 创建飞行道具携程(std::shared_ptr<场景交互单位> d, int32_t n, std::string str2);
  void 创建暴击道具(int32_t 暴击倍数, int32_t n);
  engine::Routine 暴击文字变化(engine::Ref<engine::Text> txt);
  engine::Routine 破解失败携程(engine::ObjectRef obj, float 破解概率);
  // "35%概率破解失败": the chance as a whole percentage, halves away from zero.
  static std::string 破解失败文字(float 破解概率);

  // ---- Fortune (主页_鸿运.cpp) ----

  void 更新鸿运();
  engine::Routine 触发鸿运();
  void 生成鸿运奖励(float f);

  std::shared_ptr<玩家> wj;
  std::map<int32_t, engine::ObjectRef> 交互单位容器;
  std::map<int32_t, engine::Ref<engine::Button>> 交互按钮字典;
  base::Array<float> 鸿运奖励类型概率;
  base::Array<float> 鸿运奖励等级;
  base::Array<int32_t> 鸿运奖励等级对应数量;

 protected:
  void start() override;
  void on_destroy() override;

 private:
  // The click handler of one card object.
  void 翻牌(const std::shared_ptr<场景交互单位>& d, int32_t n, int32_t v, engine::ObjectRef o);
  // A card object as it arrives from its template: into its slot, unless the board it was
  // asked for has been redrawn since.
  void 交互对象到达(engine::ObjectRef o, std::shared_ptr<场景交互单位> d, int32_t n, int32_t v, uint32_t 绘制);
  // Shows a card as resolved in its slot: the card object hidden, a faded mark in its place.
  void 标记已交互(const 场景交互单位& d, engine::ObjectRef o, int32_t n);
  // Asks for the pictures a card may be given at any tap (its frames by kind, the padlock, the
  // resolved mark) to be kept ready while the board is open: a kind not dealt for a while would
  // otherwise be let go by the picture cache and made again in the frame that deals it.
  void 常备牌图();
  // A label template, instantiated under a parent at an anchored position, scale 1.
  engine::ObjectRef 创建标签(std::string_view 模板, engine::ObjectRef 父级, engine::Vec2 位置, std::string_view 文字);
  engine::SceneObject* 对象(engine::ObjectRef r) const;
  engine::Text& 文本(std::string_view 名称) const { return 需要组件<engine::Text>(名称); }

  // The realm when the board opened or last changed; an ascension is asked for when it climbs
  // into the last realm, and never again after.
  int32_t _修为索引 = 0;
  bool _已问飞升 = false;
  // The board shown is a secret realm's.
  bool _秘境中 = false;
  // Counts board redraws; a card object remembers the count it was asked for under.
  uint32_t _绘制次数 = 0;
  // Labels this panel flies over a UI layer, outside its own tree.
  std::vector<engine::ObjectRef> _飞行标签;
  // The word of the last flee while it rises; the next try's word takes its place.
  engine::ObjectRef _逃跑结果;
  uint64_t _突破之帧 = UINT64_MAX;
  bool _让出顶部 = false;  // asked the save banner to keep clear of the top
  std::vector<std::shared_ptr<void>> _常备图;  // the handles of 常备牌图
};
