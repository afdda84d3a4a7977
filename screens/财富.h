// The wealth screen: the backpack in four tabs (weapons, pills, materials, techniques), each item
// a row with its description and two buttons: equip or upgrade a technique, equip or sell a
// weapon, forge or brew ten pieces of a material, use or sell a pill. The status bar opens it.
// Every change goes straight into the current player record and nothing is saved here: the
// next save written elsewhere stores it.
//
// The rows are built when a tab is shown and afterwards change only when their own button
// refreshes them: an item that leaves the backpack takes its row along, but a forged weapon or
// a brewed pill shows up only the next time its tab is shown. The tab counters always follow
// the backpack.
//
//   UI::单例().打开<财富>(财富::路径, 1);
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/玩家.h"
#include "data/道具.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "framework/控件节点.h"
#include "framework/面板.h"

class 财富 : public 面板 {
 public:
  static constexpr std::string_view 路径 = "UI/财富/财富";
  static constexpr std::string_view 物品路径 = "UI/财富/财富物品";
  static constexpr std::array<std::string_view, 1> 随带模板{物品路径};
  static constexpr std::string_view 收获路径 = "UI/主页/牌子/收获";

  void 点击(const std::string& 名称) override;

  // Sorts the backpack into the four tabs and redraws their counters.
  void 初始化背包();
  // Shows tab v (1 … 4): its button greyed, its rows built afresh, the list back at the top.
  void 切换按钮(int32_t v);
  void 刷新财富列表(int32_t v);
  // Waits a moment for the new rows to be laid out, then scrolls to the top.
  engine::Routine asdasd();
  void 更新道具列表(const std::vector<std::shared_ptr<道具>>& list);
  // Fills one row for item r and binds its two buttons anew.
  void 更新交互按钮(engine::ObjectRef row, const std::shared_ptr<道具>& r);

  // The item's name put on tt and flown: v = 0 hands it to the status bar, which flies it to
  // its widget named str; v = 1 flies it here to the tab button named str.
  engine::Routine 创建飞行道具(控件节点 tt, std::shared_ptr<道具> r, std::string str, int32_t v);
  // A text put on tt and handed to the home board, which flies it to its stones (v = 0) or
  // lifespan (v = 1) counter.
  engine::Routine 创建飞行道具(控件节点 tt, std::string str, int32_t v);

  // The tab shown now (1 … 4), and the item each row of it was built for (the bot and the tests
  // read the rows the way a player reads them).
  int32_t 当前页签() const { return _当前页签; }
  std::shared_ptr<道具> 行道具(engine::ObjectRef row) const;

  // The current player, taken when the panel starts.
  std::shared_ptr<玩家> wj;
  // Tab number to the backpack items listed under it, in display order.
  std::map<int32_t, std::vector<std::shared_ptr<道具>>> 道具字典;
  // Button 1 of the row of the equipped item in the list shown, kept hidden.
  engine::Ref<engine::Button> 装备按钮;
  // Tab number to item kind; entry 0 is not used.
  static constexpr std::array<int32_t, 5> a{0, 1, 3, 2, 0};

 protected:
  void start() override;

 private:
  // The row's parts, found by their paths in the row template.
  struct 行部件 {
    engine::SceneObject* 行 = nullptr;
    engine::Button* 按钮1 = nullptr;
    engine::Button* 按钮2 = nullptr;
  };
  行部件 部件(engine::ObjectRef row) const;

  void 装备功法(engine::ObjectRef row, const std::shared_ptr<道具>& r);
  void 升级功法(engine::ObjectRef row, const std::shared_ptr<道具>& r);
  void 装备武器(engine::ObjectRef row, const std::shared_ptr<道具>& r);
  void 出售武器(engine::ObjectRef row, const std::shared_ptr<道具>& r);
  void 炼制(engine::ObjectRef row, const std::shared_ptr<道具>& r);
  // Selling a material or a pill: one piece at half its value.
  void 出售(engine::ObjectRef row, const std::shared_ptr<道具>& r);
  void 使用丹药(engine::ObjectRef row, const std::shared_ptr<道具>& r);

  // Takes the entry that holds r out of the backpack; its row goes when the action is over.
  void 移除(engine::ObjectRef row, const std::shared_ptr<道具>& r);
  // A label put on a button of a row that is being destroyed would go with it, wherever it
  // flies: so the rows an action removes are destroyed only after its labels have left.
  void 销毁移走的行();
  // Equips r by the unit's slot (its technique or its weapon) and moves the hidden button.
  void 装备(engine::ObjectRef row, int32_t& 槽位, const std::shared_ptr<道具>& r);
  void 更新空提示(size_t 行数);

  int32_t _当前页签 = 0;
  // The description's size in the row template, before any row shrank it.
  int _介绍字号 = 0;
  std::vector<std::pair<engine::ObjectRef, std::shared_ptr<道具>>> _行;
  std::vector<engine::ObjectRef> _移走的行;
};
