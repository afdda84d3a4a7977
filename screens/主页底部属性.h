// The status bar under the home board for the whole of a life: portrait, mount, power, qi and
// realm, and the buttons that open settings, the character sheet, wealth, map selection and
// mounts. Labels for items, qi and power fly here ("道具飞行") and the bar redraws when they
// land. Every redraw reads the current player afresh; the bar keeps nothing else. Its
// listeners stay until the title clears the event center, and they are skipped once the bar is
// gone. A label in flight belongs to the bar: closing the bar (a lost life, a return to the
// title) destroys it too, so none is left over the title.
//
//   UI::单例().打开<主页底部属性>("UI/主页/主页底部属性", 2);   // just before the home board
//   事件::单例().触发事件(事件目录::道具飞行, 标签, std::string("财富"));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "framework/面板.h"

class 玩家;
class 单位;

class 主页底部属性 : public 面板 {
 public:
  // The character sheet of a unit, as the "角色" dialog shows it.
  static std::string 角色信息(const 单位& 角色);

  void 点击(const std::string& 名称) override;

  void 更新头像();
  void 更新坐骑();
  void 更新战力();
  void 更新灵气();
  void 更新修为();
  // The map button is usable exactly while exploring is.
  void 地图按钮(bool b);
  // Flies the label o to this bar's widget named str ("灵气", "财富" or "战斗力").
  void 道具飞行(engine::ObjectRef o, std::string str);
  engine::Routine 飞行轨迹携程(engine::ObjectRef o, std::string str);

  // Labels still in flight (tests).
  size_t 飞行中数量() const;

 protected:
  void start() override;
  void on_destroy() override;

 private:
  // The life being played, as it was when the bar was first shown; not owned.
  std::weak_ptr<玩家> wj;
  玩家& 当前() const;
  std::vector<engine::ObjectRef> 飞行中;
};
