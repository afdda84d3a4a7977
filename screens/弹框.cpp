/*
 * Fills one reusable dialog according to a button type and ties each button to an action that
 * checks the dialog still exists. Texts change at once, while buttons load later and are matched
 * to their filling by _填充次数. An advert button only requests the advert; the reward comes back as
 * an event to 满血复活 or 延寿复活, which change the current life and close the dialog. The two endings
 * delete the life's slot and close every panel.
 */
#include "screens/弹框.h"

#include <utility>

#include "ads/AdScript.h"
#include "base/Error.h"
#include "base/Format.h"
#include "data/单位.h"
#include "data/存档数据.h"
#include "data/玩家.h"
#include "data/资源.h"
#include "engine/core/Require.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Placement.h"
#include "engine/ui/Text.h"
#include "framework/UI.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/方法.h"
#include "rules/通用点数.h"
#include "screens/转世.h"

namespace {

// The text on 对象 itself (子名 empty) or on its direct child of that name.
engine::Text& 文字(engine::SceneObject& 对象, std::string_view 子名) {
  engine::SceneObject* 子 = 子名.empty() ? &对象 : 对象.find_child(子名);
  engine::Text* 文 = 子 ? 子->get_component<engine::Text>() : nullptr;
  if (!文) {
    throw base::DataError(base::format("the dialog's \"{0}\" has no text{1}", 对象.name(),
                                       子名.empty() ? std::string() : " \"" + std::string(子名) + "\""));
  }
  return *文;
}

// The look of a button by what it does: ending a life is the warning colour, an advert or the
// ascension the primary one, everything else (closing, cancelling) the plain one.
std::string_view 按钮图(std::string_view 按钮名称) {
  // The label itself is the key, so a renamed button falls back to the plain look unless it is
  // renamed here too.
  if (按钮名称 == "了却此生" || 按钮名称 == "结束一生" || 按钮名称 == "确定") return "art/界面/警示按钮";
  if (按钮名称 == "广告复活" || 按钮名称 == "广告延寿" || 按钮名称 == "飞升") return "art/界面/主按钮";
  return "art/界面/次按钮";
}

}  // namespace

void 弹框::初始化弹框(const std::string& 弹框名称, const std::string& 弹框内容, const std::string& 按钮类型) {
  订阅();
  文字(需要对象("标题"), "").set_text(弹框名称);
  文字(需要对象("内容"), "").set_text(弹框内容);
  方法::单例().清理(获取对象("按钮").g, 0);
  // Raised before any 创建按钮 call, since each call copies the count; raised later, this filling's
  // own buttons would be dropped as stale.
  ++_填充次数;
  _类型 = 按钮类型;
  // Until a new "关闭" or "取消" arrives, Escape has no button to press; for "战败", "衰老" and "飞升" that
  // stays so.
  _退出按钮 = {};

  if (按钮类型 == "删档") {
    创建按钮("取消", 动作(&弹框::关闭自己), "");
    创建按钮("确定", 动作(&弹框::确定删档), "");
  } else if (按钮类型 == "战败") {
    创建按钮("了却此生", 动作(&弹框::结束此生), "");
    创建按钮("广告复活", 广告(5), "");
  } else if (按钮类型 == "角色") {
    创建按钮("关闭", 动作(&弹框::关闭自己), "");
  } else if (按钮类型 == "衰老") {
    创建按钮("结束一生", 动作(&弹框::结束此生), "");
    创建按钮("广告延寿", 广告(6), "寿命+100年");
  } else if (按钮类型 == "飞升") {
    创建按钮("飞升", 动作(&弹框::飞升), "通用点+1");
    创建按钮("留在凡间", 动作(&弹框::关闭自己), "");
  }
}

// The dialog stays open and listening after a successful request, because the reward arrives as an
// event. The Ref is needed only for the note.
std::function<void()> 弹框::广告(int32_t 奖励) {
  engine::Ref<弹框> 自己(this);
  return [自己, 奖励] {
    if (AdScript::单例().播放广告(奖励)) return;
    if (弹框* 框 = 自己.get()) 方法::单例().提示(框->获取对象("按钮").g, std::string(AdScript::未就绪提示), {0, -110});
  };
}

std::function<void()> 弹框::动作(void (弹框::*做)()) {
  engine::Ref<弹框> 自己(this);
  return [自己, 做] {
    if (弹框* 框 = 自己.get()) (框->*做)();
  };
}

void 弹框::创建按钮(const std::string& 按钮名称, std::function<void()> 事件, const std::string& 文本) {
  // Example: the first filling asks under 1; if a second filling raises the count to 2 before
  // those buttons arrive, they are destroyed.
  const uint32_t 这次 = _填充次数;
  engine::Ref<弹框> 自己(this);
  方法::单例().加载<engine::SceneObject>(
      按钮路径, [自己, 这次, 按钮名称, 事件 = std::move(事件), 文本](engine::ObjectRef 按钮) {
        engine::World& 世界 = engine::World::current();
        engine::SceneObject* 对象 = 世界.get(按钮);
        if (!对象) throw base::DataError("the dialog button \"UI/弹框/弹框按钮\" is missing");
        弹框* 框 = 自己.get();
        // A button asked for by an earlier filling, or for a dialog that has gone, is dropped.
        if (!框 || 框->_填充次数 != 这次) {
          世界.destroy(按钮);
          return;
        }
        engine::place_under(*对象, 框->获取对象("按钮").g);
        文字(*对象, "Text").set_text(按钮名称);
        文字(*对象, "文本").set_text(文本);
        if (auto* 图 = 对象->get_component<engine::Image>()) 图->set_sprite_path(std::string(按钮图(按钮名称)));
        engine::Button& 按键 = engine::require_component<engine::Button>(*对象);
        按键.on_click().add(事件);
        // "留在凡间" also just closes the dialog, but it is a choice about the life and so is not
        // registered here.
        if (按钮名称 == "关闭" || 按钮名称 == "取消") 框->_退出按钮 = engine::Ref<engine::Button>(&按键);
      });
}

void 弹框::满血复活() {
  退订();
  // The record changes before the event fires, so listeners find the new value; with no current
  // life the dialog still closes.
  if (玩家* 此生 = 资源::单例().玩家.get()) 此生->单位->更新战力();
  事件::单例().触发事件(事件目录::更新战力);
  关闭自己();
}

void 弹框::延寿复活() {
  退订();
  // 1200 is the hundred years of the button's caption, 100 × 12, so the lifespan counts in months.
  if (玩家* 此生 = 资源::单例().玩家.get()) 此生->单位->寿命上限 += 1200;
  事件::单例().触发事件(事件目录::更新寿命);
  关闭自己();
}

void 弹框::on_destroy() { 退订(); }

void 弹框::订阅() {
  // Every filling comes through here; without the flag a refilled dialog would add its listeners
  // again.
  if (_已订阅) return;
  事件::单例().添加监听事件(事件目录::满血复活, 监听器(this, &弹框::满血复活));
  事件::单例().添加监听事件(事件目录::延寿复活, 监听器(this, &弹框::延寿复活));
  _已订阅 = true;
}

void 弹框::退订() {
  // One closing can call this several times, from the reward, 关闭自己 and on_destroy; only the first
  // call removes anything.
  if (!_已订阅) return;
  _已订阅 = false;
  事件::单例().移除监听事件(事件目录::满血复活, 监听器(this, &弹框::满血复活));
  事件::单例().移除监听事件(事件目录::延寿复活, 监听器(this, &弹框::延寿复活));
}

void 弹框::关闭自己() {
  退订();
  UI::单例().关闭(object().name());
}

// The slot is found by the life's 开档时间. Without a current life or save data nothing is deleted,
// and the callers still close every panel.
void 弹框::删除当前存档() {
  资源& 存 = 资源::单例();
  if (存.玩家 && 存.玩家存档) 存.玩家存档->删除存档(存.玩家->开档时间.str());
}

void 弹框::确定删档() {
  // The list of lives is the only opener of this type, and it stays open under the dialog.
  if (转世* 列表 = UI::单例().调用<转世>(转世::路径)) 列表->删档();
  关闭自己();
}

void 弹框::结束此生() {
  退订();
  删除当前存档();
  UI::单例().关闭所有();
}

void 弹框::飞升() {
  退订();
  删除当前存档();
  engine::Preferences& 偏好 = engine::Engine::current().preferences();
  // Limited before and after the addition, so a stored value at the limit stays there. The point
  // lives in the preferences, outside the slot just deleted, and so outlasts this life.
  偏好.set_int(永久通用点键, 限定通用点(int64_t{限定通用点(偏好.get_int(永久通用点键, 0))} + 1));
  UI::单例().关闭所有();
}
