// The settings and gifts: the music and sound switches with their volumes, the daily gift (1000
// stones once per calendar day, with a countdown to the next local midnight), the newbie gift,
// the free stones and pills of two rewarded adverts, gift codes, and the way back to the title
// through a save. The status bar opens it on layer 2. The switches and volumes are preferences
// shared by every life, and this screen only stores them: the audio service follows the four
// keys in the store by itself, so nothing here calls it. The gifts belong to the life being
// played (its record's dates, codes and newbie flag), so every life has its own. While open it
// listens for the two advert rewards; any way it goes ends them. The clock is the engine's, so
// `--now` and headless game time move the countdown as they move the date.
//
//   UI::单例().打开<设置>(设置::路径, 2);
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/CivilTime.h"
#include "engine/core/Routine.h"
#include "framework/控件节点.h"
#include "framework/面板.h"

class 玩家;

class 设置 : public 面板 {
 public:
  static constexpr std::string_view 路径 = "UI/设置/设置";
  static constexpr std::string_view 收获路径 = "UI/主页/牌子/收获";

  // The preference keys this screen writes.
  static constexpr std::string_view 音乐开关键 = "音乐开关";
  static constexpr std::string_view 音效开关键 = "音效开关";
  static constexpr std::string_view 音乐音量键 = "音乐音量";
  static constexpr std::string_view 音效音量键 = "音效音量";
  // A volume never stored reads as the audio service's own default, so the first switch-on is
  // heard; the sliders run from 0 to 10 in whole steps.
  static constexpr float 默认音量 = 5.0f;

  static constexpr int32_t 每日礼包灵石 = 1000;
  // The free-stones advert credits this much at once, and the home board then adds the 10000
  // that fly from the button: 20000 in all, so one advert is worth twenty daily gifts.
  static constexpr int64_t 免费灵石直接奖励 = 10000;
  static constexpr int32_t 免费灵石飞行奖励 = 10000;

  // Labels by switch value.
  std::array<std::string, 2> 开关{"关", "开"};
  bool 今天已领取每日礼包 = false;
  // The next local midnight after a claim; the countdown runs towards it.
  base::CivilTime 刷新时间;

  void 点击(const std::string& 名称) override;

  // The switch text, the slider and the volume text of music or sound, from the preferences.
  void 更新音乐();
  void 更新音效();
  // Whether today's date is among the life's claim dates; the daily button and the countdown
  // follow.
  void 判断今天是否领取每日礼包();
  // Whole seconds from now to 刷新时间, rounded up, so that the countdown reads 05:12:09 for the
  // whole second of a claim at 18:47:51 and never 00:00:00 before midnight has come.
  int64_t 计算距离下次免费领取每日礼包时间() const;
  // "hh:mm:ss" of a number of seconds; hours are not cut at 24.
  static std::string 倒计时文本(int64_t 秒);

  // The advert rewards (codes 3 and 4).
  void 领取灵石();
  void 领取丹药();
  // v1 pieces of item v into the backpack, and its label flying from 从 to the status bar.
  void 奖励(int32_t v, int32_t v1, 控件节点 从);
  // The newbie gift: its two stacks a tenth of a second apart, then the button goes.
  engine::Routine 奖励携程();
  // The answer to a gift code, exactly as typed; it also grants what the code gives.
  std::string 兑换礼包码(const std::string& 礼包码);

  bool 已订阅() const { return _已订阅; }

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  struct 声道 {
    std::string_view 名称;      // "音乐" or "音效": the toggle's button and the text's prefix
    std::string_view 开关键;
    std::string_view 音量键;
    std::string_view 文本;      // the switch text
    std::string_view 音量文本;
    std::string_view 音量条;
  };
  static const 声道 音乐声道;
  static const 声道 音效声道;

  玩家& wj() const;
  void 更新声道(const 声道& d);
  void 切换声道(const 声道& d);
  void 滑动声道(const 声道& d, float f);
  void 领取每日礼包();
  void 隐藏新手礼包();
  // The newbie gift's stacks that the routine has not handed out yet go into the backpack
  // now: before a save, and when the panel goes in the middle of the routine.
  void 发完新手礼包();
  void 订阅();
  void 退订();

  // The life the screen was opened for; not owned.
  std::weak_ptr<玩家> _玩家;
  bool _已订阅 = false;
  // The newbie gift's stacks still to hand out: (item, count).
  std::vector<std::pair<int32_t, int32_t>> _待发新手礼包;
  // The countdown last shown, in seconds, so the text is only rebuilt when it changes.
  int64_t _已显示秒数 = -1;
};
