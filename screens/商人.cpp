#include "screens/商人.h"

#include <array>

#include "base/Error.h"
#include "base/Format.h"
#include "engine/core/Require.h"
#include "engine/ui/Button.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/方法.h"
#include "rules/当前玩家.h"

namespace {

// The colours of the card faces by level, so that a level-5 herb on the board and the same
// herb in a merchant's row look alike.
constexpr std::array<std::string_view, 10> 等级颜色{
    "ffffff", "3a830e", "008d92", "c82ec3", "fff000", "f74c00", "ff0000", "ff0000", "ff0000", "ff0000",
};

std::string 等级标记(int64_t 等级) {
  const int64_t 档 = 等级 < 1 ? 1 : (等级 > 10 ? 10 : 等级);
  return base::format("<color=#{0}>{1}级</color>", 等级颜色[static_cast<size_t>(档 - 1)], 等级);
}

// The row is narrower than the backpack's: the power a piece gives takes a line of its own, so
// a long name never breaks "战斗力+N" in two.
std::string 行内介绍(std::string 介绍) {
  constexpr std::string_view 间隔战斗力 = "\u3000战斗力+";
  const size_t 首行尾 = 介绍.find('\n');
  const size_t 位置 = 介绍.find(间隔战斗力);
  if (位置 != std::string::npos && 位置 < 首行尾)
    介绍.replace(位置, std::string_view("\u3000").size(), "\n");
  return 介绍;
}

engine::Text* 子文本(engine::SceneObject& 行, std::string_view 名称) {
  engine::SceneObject* 子 = 行.find_child(名称);
  engine::Text* 文字 = 子 ? 子->get_component<engine::Text>() : nullptr;
  if (!文字) throw base::DataError(base::format("{0} has no text \"{1}\"", 商人::商品路径, 名称));
  return 文字;
}

}  // namespace

void 商人::初始化(const std::shared_ptr<场景交互单位>& d) {
  engine::ObjectRef 列表 = 获取对象("物品列表").g;
  方法::单例().清理(列表, 0);
  // A card read back from an older or damaged save may carry no stock at all; it sells nothing
  // rather than leaving the panel half-built.
  const auto* 货物 = d && d->商人背包 ? d->商人背包.get() : nullptr;
  size_t 件数 = 0;
  if (货物) {
    for (const std::shared_ptr<道具>& r : *货物) {
      if (!r) continue;
      engine::ObjectRef 行引用 = 方法::单例().加载<engine::SceneObject>(商品路径);
      engine::SceneObject* 行 = world().get(行引用);
      if (!行) throw base::DataError(base::format("{0} is missing", 商品路径));
      engine::place_under(*行, 列表);
      子文本(*行, "介绍")->set_text(行内介绍(r->道具介绍()));
      if (engine::SceneObject* 等级 = 行->find_child("等级"))
        if (auto* 文字 = 等级->get_component<engine::Text>()) 文字->set_text(等级标记(r->等级));
      if (engine::SceneObject* 价格 = 行->find_child("价格"))
        if (auto* 文字 = 价格->get_component<engine::Text>()) 文字->set_text(base::format("{0}灵石", r->价值()));
      engine::SceneObject* 钮 = 行->find_child("购买");
      engine::Button* 按钮 = 钮 ? 钮->get_component<engine::Button>() : nullptr;
      if (!按钮) throw base::DataError(base::format("{0} has no button \"购买\"", 商品路径));
      engine::Ref<商人> 自己(this);
      控件节点 节点{钮->ref()};
      按钮->on_click().add([自己, r, 节点] {
        if (商人* 面 = 自己.get()) 面->购买(r, 节点);
      });
      ++件数;
    }
  }
  if (engine::SceneObject* 提示 = 获取对象("无货").对象()) 提示->set_active(件数 == 0);
}

void 商人::点击(const std::string& 名称) { UI::单例().关闭(object().name()); }

void 商人::购买(const std::shared_ptr<道具>& r, 控件节点 按钮) {
  玩家& wj = 当前玩家();
  const int64_t 价格 = r->价值();
  if (wj.灵石() < 价格) {
    方法::单例().提示(按钮.对象, "灵石不足");
    return;
  }
  wj.灵石(wj.灵石() - 价格);
  事件::单例().触发事件(事件目录::更新灵石);
  // One piece from the item table, whatever the stock's copy holds.
  wj.道具出入背包(0, r->索引, 1);
  start_routine(创建飞行道具(按钮, r));
}

engine::Routine 商人::创建飞行道具(控件节点 tt, std::shared_ptr<道具> r) {
  engine::ObjectRef 标签 = 方法::单例().加载<engine::SceneObject>(收获路径);
  engine::SceneObject* o = world().get(标签);
  if (!o) throw base::DataError(base::format("{0} is missing", 收获路径));
  engine::place_under(*o, tt.对象, {0, 0});
  engine::require_component<engine::Text>(*o).set_text(r->名称.str());
  事件::单例().触发事件(事件目录::道具飞行, 标签, std::string("财富"));
  co_await engine::wait_seconds(0.05);
}
