/*
 * Keeps one roll in three places that must agree: 基本属性数值 holds the values, 属性字典 the text of each
 * row, and 通用点数 the points left. The rows are built before the first roll, because a roll writes
 * only to rows already in the dictionary. Spending and rolling stay in memory, and of the points
 * only the bonus ones reach the preferences. 开始 turns the roll, the portrait and the name into a
 * player record.
 */
#include "screens/开局.h"

#include "ads/AdScript.h"
#include "base/Format.h"
#include "data/单位.h"
#include "data/存档.h"
#include "data/玩家.h"
#include "engine/assets/Asset.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Toggle.h"
#include "framework/UI.h"
#include "framework/头像.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/方法.h"
#include "rules/通用点数.h"
#include "screens/主页.h"
#include "screens/主页底部属性.h"

namespace {

constexpr std::string_view 属性行 = "UI/首页/开局属性";

engine::Preferences& 偏好() { return engine::Engine::current().preferences(); }

}  // namespace

void 开局::start() {
  set_wants_update(false);
  事件& 中心 = 事件::单例();
  中心.添加监听事件(事件目录::高级刷新, 监听器(this, &开局::刷新));
  中心.添加监听事件(事件目录::通用点加十, 监听器(this, &开局::增加通用点));

  engine::Preferences& 存 = 偏好();
  // Only a missing key is written, so earned points survive; with both missing, 初始化通用点数 adds up 0,
  // 1 and 20.
  if (!存.has_key(开局通用点数键)) 存.set_int(开局通用点数键, 0);
  if (!存.has_key(永久通用点键)) 存.set_int(永久通用点键, 1);

  // Turning a toggle off does nothing: the group turns the other one on, which does the work.
  engine::Ref<开局> 自身(this);
  需要组件<engine::Toggle>("男").on_value_changed().add([自身](bool 开) {
    if (开 && 自身) 自身->更新性别(0);
  });
  需要组件<engine::Toggle>("女").on_value_changed().add([自身](bool 开) {
    if (开 && 自身) 自身->更新性别(1);
  });

  初始化基本属性();
  刷新(0);
  换名();
}

void 开局::换名() {
  名字 = 方法::单例().随机名字();
  需要组件<engine::Text>("名字文本").set_text(名字);
}

void 开局::点击(const std::string& 名称) {
  // The panel can be on screen for one frame before its start handler has rolled the
  // attributes; a press in that frame would build a life from an empty roll.
  if (!started()) return;
  if (名称 == "返回") {
    事件& 中心 = 事件::单例();
    中心.移除监听事件(事件目录::高级刷新, 监听器(this, &开局::刷新));
    中心.移除监听事件(事件目录::通用点加十, 监听器(this, &开局::增加通用点));
    UI::单例().关闭(object().name());
  } else if (名称 == "开始") {
    开始();
  } else if (名称 == "换名") {
    换名();
  } else if (名称 == "普通") {
    刷新(0);
  } else if (名称 == "高级") {
    // Nothing is granted here: the better roll comes later through the listener added in start,
    // and a false return only brings the note.
    if (!AdScript::单例().播放广告(0)) 方法::单例().提示(获取对象("高级").g, std::string(AdScript::未就绪提示));
  } else if (名称 == "通用点加十") {
    if (!AdScript::单例().播放广告(1))
      方法::单例().提示(获取对象("通用点加十").g, std::string(AdScript::未就绪提示));
  }
}

// The name is set before the save and before the two screens open, so none of them can meet the
// new record without it.
void 开局::开始() {
  std::shared_ptr<玩家> 新 = 玩家::新建(性别, 头像, 基本属性名称, 基本属性数值);
  // The name goes into the unit's own name, which every save already carries.
  新->单位->名称 = base::NullableString(名字);
  存档::单例().存储数据存档();
  UI::单例().打开<主页底部属性>("UI/主页/主页底部属性", 2);
  UI::单例().打开<主页>("UI/主页/主页", 1);
  关闭于接替显示后("UI/主页/主页");
}

void 开局::初始化基本属性() {
  engine::ObjectRef 容器 = 获取对象("初始属性").g;
  方法::单例().清理(容器, 0);
  // The dictionary refers to texts of the rows just cleared away, so it is emptied with them.
  属性字典.clear();
  engine::World& 世界 = world();
  engine::Ref<开局> 自身(this);
  for (const base::NullableString& 名 : 基本属性名称) {
    const std::string 名称 = 名.str();
    engine::SceneObject* 行 = 世界.get(方法::单例().加载<engine::SceneObject>(属性行));
    if (!行) throw base::DataError(base::format("no attribute row template \"{0}\"", 属性行));
    engine::place_under(*行, 容器);
    auto* 文本 = 行->get_component<engine::Text>();
    engine::SceneObject* 按钮对象 = 行->find_child("按钮");
    engine::Button* 按钮 = 按钮对象 ? 按钮对象->get_component<engine::Button>() : nullptr;
    if (!文本 || !按钮)
      throw base::DataError(base::format("the attribute row \"{0}\" needs a text and a button \"按钮\"", 属性行));
    文本->set_text(名称 + "：0");
    属性字典[名称] = 文本;
    // 名称 is captured by copy because it ends with the loop pass, and the Ref is tested in case the
    // panel has gone.
    按钮->on_click().add([自身, 名称] {
      if (自身) 自身->加点(名称);
    });
  }
}

void 开局::加点(const std::string& 名称) {
  if (通用点数 <= 0) {
    // Above the count it speaks of, over the foot of the portrait: beside a button it would
    // hide the count or a row's text.
    方法::单例().提示(获取对象("剩余点数").g, std::string(没有点数提示), {0, 190});
    return;
  }
  通用点数 -= 1;
  更新通用点数();
  // The rows and the roll both take their names from 基本属性名称, so the name is found once a roll has
  // run. The reference writes straight into the dictionary, and no upper bound applies: a 80 can
  // become 81.
  int32_t& 值 = 基本属性数值.at(名称);
  值 += 1;
  if (engine::Text* 文本 = 属性字典.at(名称).get()) 文本->set_text(base::format("{0}：{1}", 名称, 值));
}

// Values are stored even where a row's text is missing. A new roll also draws the portrait again,
// so a female one may change its hair.
void 开局::刷新(int32_t v) {
  基本属性数值.clear();
  for (const base::NullableString& 名 : 基本属性名称) {
    const std::string& 名称 = 名.str();
    int32_t 值 = v == 0 ? 方法::单例().随机数(10, 80) : 方法::单例().随机数(50, 150);
    基本属性数值.add(名称, 值);
    if (auto it = 属性字典.find(名称); it != 属性字典.end() && it->second)
      it->second->set_text(base::format("{0}：{1}", 名称, 值));
  }
  初始化通用点数();
  更新头像(性别);
}

void 开局::初始化通用点数() {
  engine::Preferences& 存 = 偏好();
  // The two stored numbers are limited one by one and the fixed 20 is added afterwards, so the
  // limit never cuts it.
  通用点数 = 限定通用点(存.get_int(开局通用点数键)) + 限定通用点(存.get_int(永久通用点键)) + 20;
  更新通用点数();
}

void 开局::更新通用点数() {
  需要组件<engine::Text>("剩余点数").set_text(base::format("剩余通用点数：{0}", 通用点数));
}

// Adds only what the limit let through to the count on screen, which near the limit may be less
// than 10. Calling 初始化通用点数 instead would hand back points already spent. The sum is made in 64
// bits so that it cannot overflow before it is limited.
void 开局::增加通用点() {
  engine::Preferences& 存 = 偏好();
  const int32_t 原有 = 限定通用点(存.get_int(开局通用点数键));
  const int32_t 现有 = 限定通用点(int64_t{原有} + 10);
  存.set_int(开局通用点数键, 现有);
  通用点数 += 现有 - 原有;
  更新通用点数();
}

void 开局::更新性别(int32_t v) {
  性别 = v;
  更新头像(v);
}

void 开局::更新头像(int32_t v) {
  int32_t 发型 = v != 0 ? 方法::单例().随机数(0, 5) : 0;
  // 开始 passes this same array to the new record, so the life keeps the portrait last shown.
  头像 = base::Array<int32_t>{0, 0, 发型, 0};
  显示头像({&需要组件<engine::Image>("0"), &需要组件<engine::Image>("1"), &需要组件<engine::Image>("2"),
            &需要组件<engine::Image>("3")},
           v, 头像, 头像尺寸::不变);
}
