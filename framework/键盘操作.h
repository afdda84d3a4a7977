// Play with the keyboard alone: the arrow keys and Tab move a focus ring over the buttons and
// cards a press could reach now (those of the topmost panel, with whatever stays uncovered
// beside it, such as the status bar; before any panel, the consent scene's), Enter presses the
// focused one, and Escape presses the
// close or back button of the topmost panel that has one (nothing on the title). A press goes
// through the pointer, as a tap at the widget's centre, so it does exactly what a tap does.
// The ring is drawn on the top layer over the focused widget; it goes when that widget can no
// longer be pressed (a panel closed over it, a card resolved) and the next arrow starts again.
// A tap or a click hides it (the player has gone over to the pointer, and a ring left on some
// other button would only mislead); Enter is then no longer the ring's, and the next arrow or
// Tab brings the ring back, moving on from where it was.
// Keys are ignored while an input field has the focus: they edit the text there; the Enter or
// Escape that ends the typing does only that. A field is in the ring like a button: Enter on it
// starts the typing. So is a slider, which the arrows along it move a step (Enter leaves it be).
//
// A scene-object singleton (its object "键盘操作" survives scene loads) built by the start-up
// beside the keyboard service. Main thread only; it acts in the per-frame phase.
//
//   if (!键盘操作::有焦点()) 探索();      // Enter on the home board with no ring shown
//   键盘操作::点按(*按钮);                // a tap through the pointer path
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "framework/继承单例.h"

class 面板;

class 键盘操作 : public 继承单例<键盘操作> {
 public:
  static constexpr std::string_view 类名 = "键盘操作";

  // True while the ring shows on a widget a press would reach, or when Enter pressed the
  // focused widget in this frame: Enter then belongs to the ring, not to a screen's shortcut.
  static bool 有焦点();
  // The widget in the ring; null while the ring does not show (none yet, no longer pressable,
  // or hidden since the pointer was used).
  engine::Selectable* 焦点() const;
  // Presses a widget the way a tap at its centre would; false when no tap could reach it now.
  static bool 点按(engine::Selectable& 目标);

  // The widgets the ring moves over, in reading order (rows from the top, then left to right).
  std::vector<engine::Selectable*> 候选() const;
  // The close or back button Escape would press now, or null.
  engine::Selectable* 关闭按钮() const;

 protected:
  void update() override;

 private:
  enum class 方向 { 上, 下, 左, 右 };
  void 移动(方向 d);
  void 轮换(bool 向后);
  void 设焦点(engine::Selectable* 目标);
  // The widget the ring is on, shown or not, while a press could reach it.
  engine::Selectable* 记住的焦点() const;
  void 画框();
  // Open panels from the one drawn last (top layer, last child) to the first.
  std::vector<面板*> 面板自上而下() const;

  engine::Ref<engine::Selectable> _焦点;
  engine::ObjectRef _框;
  uint64_t _回车之帧 = UINT64_MAX;  // Enter pressed the focused widget in this frame
  uint64_t _已见按下 = 0;           // the pointer's presses counted so far, our own included
  bool _隐藏 = false;               // the pointer was used since the last key that moved the ring
  bool _输入中 = false;             // a text field had the keys in the last frame
};
