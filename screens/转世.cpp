/*
 * Lists the saved lives as rows and lets the player resume or delete one. start fills the list
 * through 更新存档列表, and the row handlers keep just the slot key, so 继续 and 询问删档 look the life up
 * again at the press. Deleting takes two steps: 询问删档 stores the key in 删除存档索引 and opens the
 * dialog, then 删档 deletes under that stored key and rebuilds the rows.
 */
#include "screens/转世.h"

#include "base/Error.h"
#include "base/Format.h"
#include "data/单位.h"
#include "data/存档.h"
#include "data/存档数据.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "engine/ui/Button.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/方法.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"
#include "screens/弹框.h"

namespace {

// Age in whole years and the months left over; ages are months.
struct 年月 {
  int64_t 岁;
  int64_t 月;
};
// 250 months give 20 years and 10 months. The life must have its 单位.
年月 年龄(const 玩家& 存档) {
  const int64_t 月数 = 存档.单位->当前寿命;
  return {月数 / 12, 月数 % 12};
}

const base::NullableString& 境界(const 玩家& 存档) { return 存档.单位->修为->名称; }

// A missing child and a child without a button end in the same error, so a broken template shows
// up while the list is built, not at a press.
engine::Button& 按钮(engine::SceneObject& 行, std::string_view 名称) {
  engine::SceneObject* 子 = 行.find_child(名称);
  engine::Button* 钮 = 子 ? 子->get_component<engine::Button>() : nullptr;
  if (!钮) throw base::DataError(base::format("the row \"{0}\" has no button \"{1}\"", 转世::行路径, 名称));
  return *钮;
}

}  // namespace

std::string 转世::存档文本(const 玩家& 存档) {
  const 年月 龄 = 年龄(存档);
  // The name first, so that two lives of one day tell apart; a life without one shows none.
  const base::NullableString& 名 = 存档.单位->名称;
  const std::string 名字 = 名.is_null() || 名.str().empty() ? std::string() : 名.str() + "\u3000";
  return base::format("{0}{1}\u3000财富:{2}灵石\n年龄{3}岁{4}月\u3000{5}", 名字, 存档.保存时间, 存档.灵石(), 龄.岁,
                      龄.月, 境界(存档));
}

std::string 转世::删档内容(const 玩家& 存档) {
  const 年月 龄 = 年龄(存档);
  return base::format("开档时间:{0}\n财富:{1}灵石\n年龄{2}岁{3}月\u3000{4}\n确定要删除当前存档吗?", 存档.保存时间,
                      存档.灵石(), 龄.岁, 龄.月, 境界(存档));
}

void 转世::start() {
  set_wants_update(false);
  更新存档列表();
}

void 转世::点击(const std::string&) { UI::单例().关闭(object().name()); }

void 转世::更新存档列表() {
  engine::ObjectRef 容器 = 获取对象("存档").g;
  方法::单例().清理(容器, 0);
  engine::World& 世界 = engine::World::current();
  // The handlers check this handle at the press, so a press after the panel is gone does nothing.
  engine::Ref<转世> 自己(this);
  // An empty list says so rather than showing an empty frame.
  if (engine::SceneObject* 空 = 获取对象("暂无存档").对象()) 空->set_active(资源::单例().玩家存档->存档字典->empty());
  for (const auto& [键, 存档] : *资源::单例().玩家存档->存档字典) {
    engine::ObjectRef 行引用 = 方法::单例().加载<engine::SceneObject>(行路径);
    engine::SceneObject* 行 = 世界.get(行引用);
    if (!行) throw base::DataError(base::format("the row template \"{0}\" is missing", 行路径));
    engine::place_under(*行, 容器);
    engine::Text* 文字 = 行->get_component<engine::Text>();
    if (!文字) throw base::DataError(base::format("the row \"{0}\" carries no text", 行路径));
    const std::string 本键 = 键;
    // A life begun while saves fail is played on, but it is not in the file yet.
    文字->set_text(存档::单例().已存(本键) ? 存档文本(*存档) : 存档文本(*存档) + "（未保存）");
    按钮(*行, "按钮").on_click().add([自己, 本键] {
      if (转世* 面 = 自己.get()) 面->继续(本键);
    });
    按钮(*行, "删档").on_click().add([自己, 本键] {
      if (转世* 面 = 自己.get()) 面->询问删档(本键);
    });
  }
}

// An unknown key leaves the current player and the screens as they are.
void 转世::继续(const std::string& 键) {
  资源& 存 = 资源::单例();
  const std::shared_ptr<玩家>* 存档 = 存.玩家存档->存档字典->find(键);
  if (!存档) return;
  // The pointer is shared, not the record copied: play changes the very life held in the save
  // data. It is set before the boards open, so that they find it.
  存.玩家 = *存档;
  UI::单例().打开<主页底部属性>("UI/主页/主页底部属性", 2);
  UI::单例().打开<主页>("UI/主页/主页", 1);
  关闭于接替显示后("UI/主页/主页");
}

void 转世::询问删档(const std::string& 键) {
  const std::shared_ptr<玩家>* 存档 = 资源::单例().玩家存档->存档字典->find(键);
  if (!存档) return;
  删除存档索引 = 键;
  // Built now and captured by value, so that the dialog's callback needs neither the life nor this
  // panel.
  const std::string 内容 = 删档内容(**存档);
  UI::单例().打开<弹框>(弹框::路径, 2, [内容](弹框* 框) {
    if (框) 框->初始化弹框("删档", 内容, "删档");
  });
}

void 转世::删档() {
  资源::单例().玩家存档->删除存档(删除存档索引);
  更新存档列表();
}
