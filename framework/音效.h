// The audio service: a scene-object singleton (its object "音效" survives scene loads) that owns
// one looping music player on the object "音乐播放器" and any number of effect players on the
// object "音效播放器". Sounds arrive across frames: an effect joins the playing list only once
// its sound has arrived and started, and a finished one is dropped in the next frame. Screens
// play through here and nowhere else. Main thread only.
//
// Volumes are on the game's own scale of 0 to 10 (5 when nothing is stored). The mixer gets the
// square of the tenth, 混音音量(v) = (v / 10)², so that equal steps on the scale sound like
// equal steps to the ear: the default 5 plays at a quarter of full scale, about 12 dB below the
// loudest, and our clips are mastered with headroom on top of that.
//
// The switches "音乐开关" and "音效开关" and the volumes "音乐音量" and "音效音量" that the
// settings screen stores are followed every frame: a switch that is off stops the sound (music
// is paused and picks up where it was when switched on again; effects are not started at all),
// it does not turn a playing stream down to nothing. A stored volume that is not a number, is
// negative or is above 10 is clamped and written back.
//
//   音效::单例().初始化();                                 // once, by the start-up
//   音效::单例().播放背景音乐("声音/主页");
//   音效::单例().播放音效("声音/按钮");
//   音效::提示(声音名::按钮);                           // from a screen (framework/声音名.h)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "framework/继承单例.h"

class 音效 : public 继承单例<音效> {
 public:
  static constexpr std::string_view 类名 = "音效";
  static constexpr float 默认音量 = 5;
  static constexpr float 最大音量 = 10;

  using 回调 = std::function<void(engine::AudioPlayer*)>;

  音效() = default;

  // Builds the two player objects, reads the switches and the volumes (5 when absent) and
  // stores the volumes under "音乐" and "音效".
  void 初始化();
  bool 已初始化() const { return _已初始化; }

  // Music volume: kept, stored under "音乐" and given to the music player at once.
  void 设置音量(float v);
  // Plays the sound asset at 名称 as looping music from its beginning once it has arrived; a
  // later call replaces the clip of the one music player (a clip still on its way from an
  // earlier call is dropped when it comes).
  void 播放背景音乐(std::string_view 名称);
  void 暂停背景音乐();
  // Continues paused music, or starts the last clip again after a stop (not while switched off).
  void 继续背景音乐();
  void 停止背景音乐();

  // Plays the sound asset at 名称 once or looping on a new player; 事件 (may be empty) is
  // called with the player once it plays. A missing asset is a data error and plays nothing.
  void 播放音效(std::string_view 名称, bool 循环 = false, 回调 事件 = {});
  // Stops and destroys a playing effect; a player that is not in the playing list (its sound
  // still on the way) is left alone.
  void 停止音效(engine::AudioPlayer* au);
  // Effect volume: kept, stored under "音效" and given to every playing effect at once.
  void 改变音效音量(float f);

  // What the screens call: an effect or a theme, once the start-up has brought the service up
  // (before that, and in tests of a single screen, nothing plays).
  static void 提示(std::string_view 名称) {
    if (已存在() && 单例().已初始化()) 单例().播放音效(名称);
  }
  static void 配乐(std::string_view 名称) {
    if (已存在() && 单例().已初始化()) 单例().播放背景音乐(名称);
  }

  // The gain the mixer gets for a volume on the game's scale (0 silent … 1 full).
  static float 混音音量(float v);
  // A stored volume made playable: NaN gives the default, the rest is clamped to 0 … 10.
  static float 合理音量(float v);

  float 音乐音量 = 默认音量;
  float 音效音量 = 默认音量;

  // What the service holds, for tests and tools.
  bool 音乐开着() const { return _音乐开关; }
  bool 音效开着() const { return _音效开关; }
  engine::AudioPlayer* 音乐播放器() const { return _播放器.get(); }
  engine::SceneObject* 音效播放器() const;
  const std::vector<engine::Ref<engine::AudioPlayer>>& 正在播放的音效() const { return _音效列表; }

 protected:
  // Drops finished effects (from the last to the first) and follows the stored settings.
  void update() override;

 private:
  engine::World& 世界() const { return world(); }
  void 建音乐播放器();
  // Reads the switches and the settings screen's volumes when the store has changed.
  void 跟随设置();
  void 应用音乐开关(bool 开);
  void 应用音效开关(bool 开);
  // The float under 键 made playable and, when it was not, written back; none when absent.
  std::optional<float> 读取音量(std::string_view 键);

  bool _已初始化 = false;
  bool _音乐开关 = true;
  bool _音效开关 = true;
  engine::Ref<engine::AudioPlayer> _播放器;
  engine::ObjectRef _播放器2;
  std::vector<engine::Ref<engine::AudioPlayer>> _音效列表;

  uint64_t _音乐请求 = 0;      // counts 播放背景音乐 calls; only the latest one's clip is used
  bool _待播放 = false;        // a clip arrived while the music was off
  bool _开关暂停 = false;      // the music was paused by its switch, not by a caller
  uint64_t _已读版本 = UINT64_MAX;
  std::optional<float> _已读音乐音量, _已读音效音量;
};
