// The popup dialog, the game's one general-purpose dialog: a title, a content text and the
// buttons of a button type ("删档", "战败", "角色", "衰老", "飞升"; any other type has none). It is
// how a life ends (defeat, old age, ascension), how it is revived through a rewarded advert, how
// the character sheet is shown and how deleting a life is confirmed. Openers fill it through
// the callback of UI.打开; opening it while it is open hands the open dialog to the callback,
// which fills it again in place. While open it holds one listener on each of "满血复活" and
// "延寿复活"; every way it closes drops them. Buttons arrive a frame or more after they are
// asked for, and one asked for by an earlier filling is dropped on arrival.
//
//   UI::单例().打开<弹框>("UI/弹框/弹框", 1, [](弹框* 框) { 框->初始化弹框("战败", "你失败了", "战败"); });
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "framework/面板.h"

class 弹框 : public 面板 {
 public:
  static constexpr std::string_view 路径 = "UI/弹框/弹框";
  static constexpr std::string_view 按钮路径 = "UI/弹框/弹框按钮";
  // The permanent points that later character creations receive; ascension adds one.
  static constexpr std::string_view 永久通用点键 = "永久通用点";

  // Fills the dialog: listens for the two revivals (once), sets the title and the content,
  // removes the old buttons and asks for the buttons of 按钮类型.
  void 初始化弹框(const std::string& 弹框名称, const std::string& 弹框内容, const std::string& 按钮类型);

  // Asks for one button: its label, what a press does, and the caption under it ("" for none).
  // It lands in "按钮" when it arrives, unless the dialog was filled again or closed meanwhile.
  void 创建按钮(const std::string& 按钮名称, std::function<void()> 事件, const std::string& 文本);

  // Advert 5 paid out: the current life's power is full again; the dialog closes.
  void 满血复活();
  // Advert 6 paid out: the current life gains a hundred years of lifespan; the dialog closes.
  void 延寿复活();

  // The button type of the last filling ("" before the first).
  const std::string& 类型() const { return _类型; }
  // Whether the dialog waits for a choice that decides a life (a defeat, old age, ascension, a
  // deletion: anything filled but the character sheet). Openers other than the defeat leave
  // such a dialog as it is; their callback asks, because the dialog may still be loading when
  // they open it and an earlier opener's callback fills it first.
  bool 等待选择() const { return !_类型.empty() && _类型 != "角色"; }

  // Whether the dialog holds its two advert listeners (tests).
  bool 已订阅() const { return _已订阅; }

  // Escape closes the character sheet and cancels a deletion; a choice that decides a life
  // (defeat, old age, ascension) is never made by Escape.
  engine::Selectable* 退出按钮() const override { return _退出按钮.get(); }

 protected:
  void on_destroy() override;

 private:
  void 订阅();
  void 退订();
  void 关闭自己();
  // A press that runs one of this dialog's own actions, while the dialog is still there.
  std::function<void()> 动作(void (弹框::*做)());
  // A press that asks for the advert of that reward code, and says so when none is ready.
  std::function<void()> 广告(int32_t 奖励);
  void 确定删档();
  // Removes the current life's slot (which writes the save) and goes back to the title.
  void 结束此生();
  void 飞升();
  // The current life's slot out of the save data, which writes the file.
  void 删除当前存档();

  bool _已订阅 = false;
  std::string _类型;
  // Counts the fillings; a button carries the count it was asked under.
  uint32_t _填充次数 = 0;
  // The filling's "关闭" or "取消" once it has arrived.
  engine::Ref<engine::Button> _退出按钮;
};
