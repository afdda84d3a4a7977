// Every event of the game in one place: its name and the types of its arguments. Register and
// raise through these constants, never through a string typed again, so that a name keeps one
// kind and the compiler checks each use. The comment beside each name says who listens and who
// raises; a dash for "removed by" means only 清空事件中心 (when the title is shown) drops the
// listener.
//
//   事件::单例().添加监听事件(事件目录::更新灵石, 监听器(this, &主页::更新灵石));
//   事件::单例().触发事件(事件目录::道具飞行, 图标, std::string("灵气"));
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "framework/事件名.h"
#include "framework/控件节点.h"
#include "framework/键码.h"

namespace 事件目录 {

// Home board (listeners added in 主页's start handler; removed by: -).
// Raised by the merchant's buy buttons, a mount button, 设置.领取灵石 and the inventory's actions.
inline constexpr 事件名<> 更新灵石{"更新灵石"};
// Raised by 弹框.延寿复活, 单位.升级 and 单位.寿命增加.
inline constexpr 事件名<> 更新寿命{"更新寿命"};
// Raised by the map screen when the chosen map changes.
inline constexpr 事件名<> 更新地图{"更新地图"};
// Raised by 单位.寿命增加.
inline constexpr 事件名<> 更新鸿运{"更新鸿运"};
// The flying icon and an amount; raised by a flying-item routine of 财富.
inline constexpr 事件名<engine::ObjectRef, int32_t> 灵石飞行{"灵石飞行"};
// The node the stones fly from and an amount; raised by 设置 (button "0": 1000; 领取灵石: 10000).
inline constexpr 事件名<控件节点, int32_t> 灵石奖励{"灵石奖励"};
// Listener: 单位.判断是否可升级 of the current player's unit. Raised by the setters of
// 单位.天地灵气 and 单位.鸿运进度.
inline constexpr 事件名<> 判断灵气升级{"判断灵气升级"};

// Bottom status bar (listeners added in 主页底部属性's start handler; removed by: -).
// Raised by nobody.
inline constexpr 事件名<> 更新头像{"更新头像"};
// Raised by a mount button of 坐骑.
inline constexpr 事件名<> 更新坐骑{"更新坐骑"};
// Raised by 弹框.满血复活, four of the inventory's actions, 单位.升级 and 主页.被攻击.
inline constexpr 事件名<> 更新战力{"更新战力"};
// Raised by 单位.升级.
inline constexpr 事件名<> 更新灵气{"更新灵气"};
// Raised by 单位.升级.
inline constexpr 事件名<> 更新修为{"更新修为"};
// Whether the map button is usable (the player's 可探索); raised by 主页.更新探索按钮.
inline constexpr 事件名<bool> 地图按钮{"地图按钮"};
// The flying icon and its target ("灵气" or "财富"); raised by the home board's rewards and
// flying items, the merchant, the inventory and 设置.奖励.
inline constexpr 事件名<engine::ObjectRef, std::string> 道具飞行{"道具飞行"};

// Advert rewards, raised by AdScript.onReward with the reward code in brackets.
// (5) Listener added by 弹框.初始化弹框; removed by 弹框.满血复活 and 弹框.延寿复活.
inline constexpr 事件名<> 满血复活{"满血复活"};
// (6) Listener added by 弹框.初始化弹框; removed by 弹框.满血复活 and 弹框.延寿复活.
inline constexpr 事件名<> 延寿复活{"延寿复活"};
// (2) Listener added in 坐骑's start handler; 坐骑.解锁新的坐骑 removes itself.
inline constexpr 事件名<> 坐骑解锁{"坐骑解锁"};
// (3) Listener added in 设置's start handler; removed by 设置.点击 on "3".
inline constexpr 事件名<> 领取灵石{"领取灵石"};
// (4) Listener added in 设置's start handler; removed by 设置.点击 on "3".
inline constexpr 事件名<> 领取丹药{"领取丹药"};
// (0, with the argument 1) Listener added in 开局's start handler; removed by 开局.点击 on "返回".
inline constexpr 事件名<int32_t> 高级刷新{"高级刷新"};
// (1) Listener added in 开局's start handler; removed by 开局.点击 on "返回".
inline constexpr 事件名<> 通用点加十{"通用点加十"};

// Keyboard, raised by 输入.检测键盘按下; nobody listens yet.
inline constexpr 事件名<键码> 按下{"按下"};
inline constexpr 事件名<键码> 抬起{"抬起"};

}  // namespace 事件目录
