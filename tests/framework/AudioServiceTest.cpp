#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/audio/AudioOutput.h"
#include "framework/事件.h"
#include "framework/事件目录.h"
#include "framework/输入.h"
#include "framework/音效.h"

namespace {

// An output that remembers every voice: what it plays, at which gain, whether it loops, and
// whether it is paused; a voice plays until the test ends it or the service stops it.
class RecordingOutput final : public engine::AudioOutput {
 public:
  struct Voice {
    std::string path;
    float volume = 0;
    bool looping = false;
    bool paused = false;
    bool ended = false;
  };

  engine::AudioVoice start(const engine::SoundAsset& clip, float volume, engine::Looping looping) override {
    if (clip.path() == "声音/坏") return {};  // as the mixer answers a file that does not decode
    engine::AudioVoice v{++serial, 0};
    voices[v.serial] = Voice{clip.path(), volume, looping == engine::Looping::Yes};
    return v;
  }
  void set_volume(engine::AudioVoice v, float volume) override { voices[v.serial].volume = volume; }
  void pause(engine::AudioVoice v) override { voices[v.serial].paused = true; }
  void resume(engine::AudioVoice v) override { voices[v.serial].paused = false; }
  void stop(engine::AudioVoice v) override { voices[v.serial].ended = true; }
  bool playing(engine::AudioVoice v) const override {
    auto it = voices.find(v.serial);
    return it != voices.end() && !it->second.ended && !it->second.paused;
  }
  bool paused(engine::AudioVoice v) const override {
    auto it = voices.find(v.serial);
    return it != voices.end() && !it->second.ended && it->second.paused;
  }

  // The voices not ended, by path.
  std::vector<std::string> sounding() const {
    std::vector<std::string> out;
    for (const auto& [s, v] : voices)
      if (!v.ended && !v.paused) out.push_back(v.path);
    return out;
  }
  const Voice& last() const { return voices.rbegin()->second; }

  uint64_t serial = 0;
  std::map<uint64_t, Voice> voices;
};

class AudioServiceTest : public GameFixture {
 protected:
  void SetUp() override {
    assets.write("声音/甲.wav", "RIFF");
    assets.write("声音/乙.wav", "RIFF");
    assets.write("声音/叮.wav", "RIFF");
    assets.write("声音/坏.ogg", "not a sound");
    engine::set_audio_output(&output);
  }
  void TearDown() override { engine::set_audio_output(nullptr); }

  void 开始() {
    启动();
    音效::单例().初始化();
  }
  engine::Preferences& prefs() { return engine->preferences(); }
  size_t 播放中() { return 音效::单例().正在播放的音效().size(); }

  RecordingOutput output;
};

TEST_F(AudioServiceTest, FirstStartBuildsThePlayersAndStoresFiveAndFive) {
  开始();
  音效& s = 音效::单例();
  EXPECT_EQ(s.音乐音量, 5.0f);
  EXPECT_EQ(s.音效音量, 5.0f);
  EXPECT_EQ(prefs().get_float("音乐"), 5.0f);
  EXPECT_EQ(prefs().get_float("音效"), 5.0f);
  EXPECT_TRUE(s.音乐开着() && s.音效开着());
  ASSERT_NE(找("音乐播放器"), nullptr);
  ASSERT_NE(找("音效播放器"), nullptr);
  EXPECT_FALSE(找("音乐播放器")->persistent());
  EXPECT_EQ(s.音乐播放器()->object_ref(), 找("音乐播放器")->ref());
  EXPECT_TRUE(找("音效")->persistent());
}

TEST_F(AudioServiceTest, StoredVolumesAndSwitchesAreReadAndBadVolumesAreClampedAndRewritten) {
  struct Case {
    float stored;
    float used;
  };
  for (Case c : {Case{2.5f, 2.5f}, Case{-3, 0}, Case{1e30f, 10}, Case{std::numeric_limits<float>::quiet_NaN(), 5},
                 Case{std::numeric_limits<float>::infinity(), 10}}) {
    SCOPED_TRACE(c.stored);
    重置所有单例();
    loop.reset();
    engine.reset();
    data.write("prefs.ini", "音乐 = float:" + std::to_string(c.stored) + "\n音效开关 = int:0\n");
    if (std::isnan(c.stored)) data.write("prefs.ini", "音乐 = float:nan\n音效开关 = int:0\n");
    开始();
    EXPECT_EQ(音效::单例().音乐音量, c.used);
    EXPECT_EQ(prefs().get_float("音乐"), c.used);
    EXPECT_TRUE(音效::单例().音乐开着());
    EXPECT_FALSE(音效::单例().音效开着());
    帧();  // the store is written at the end of the frame
    EXPECT_NE(data.read("prefs.ini").find("音乐 = float:"), std::string::npos);
    EXPECT_EQ(data.read("prefs.ini").find("nan"), std::string::npos);
  }
}

TEST_F(AudioServiceTest, TheMixerGetsTheSquareOfTheTenth) {
  EXPECT_EQ(音效::混音音量(0), 0.0f);
  EXPECT_FLOAT_EQ(音效::混音音量(5), 0.25f);
  EXPECT_FLOAT_EQ(音效::混音音量(10), 1.0f);
  EXPECT_FLOAT_EQ(音效::混音音量(50), 1.0f);
  EXPECT_EQ(音效::混音音量(-1), 0.0f);
}

TEST_F(AudioServiceTest, MusicArrivesInALaterFrameLoopsAndASecondCallReplacesAndRestarts) {
  开始();
  音效& s = 音效::单例();
  s.播放背景音乐("声音/甲");
  EXPECT_TRUE(output.voices.empty());  // still on its way
  帧(2);
  ASSERT_EQ(output.sounding(), (std::vector<std::string>{"声音/甲"}));
  EXPECT_TRUE(output.last().looping);
  EXPECT_FLOAT_EQ(output.last().volume, 0.25f);

  s.播放背景音乐("声音/乙");
  帧(2);
  EXPECT_EQ(output.sounding(), (std::vector<std::string>{"声音/乙"}));
  s.播放背景音乐("声音/乙");
  帧(2);
  EXPECT_EQ(output.sounding(), (std::vector<std::string>{"声音/乙"}));
  EXPECT_EQ(output.voices.size(), 3u);  // the same clip started again from its beginning

  // Two calls before either clip arrives: the later one is what plays.
  s.播放背景音乐("声音/甲");
  s.播放背景音乐("声音/乙");
  帧(3);
  EXPECT_EQ(output.sounding(), (std::vector<std::string>{"声音/乙"}));

  s.设置音量(10);
  EXPECT_FLOAT_EQ(output.last().volume, 1.0f);
  EXPECT_EQ(prefs().get_float("音乐"), 10.0f);
  s.暂停背景音乐();
  EXPECT_TRUE(output.sounding().empty());
  s.继续背景音乐();
  EXPECT_EQ(output.sounding(), (std::vector<std::string>{"声音/乙"}));
  s.停止背景音乐();
  EXPECT_TRUE(output.sounding().empty());

  // The player's object gone (a scene load): the next call builds a new one.
  world().destroy(s.音乐播放器()->object_ref());
  帧();
  EXPECT_EQ(s.音乐播放器(), nullptr);
  s.播放背景音乐("声音/甲");
  帧(2);
  EXPECT_EQ(output.sounding(), (std::vector<std::string>{"声音/甲"}));
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(AudioServiceTest, EffectsJoinTheListWhenTheyPlayAndLeaveItWhenTheyEnd) {
  开始();
  音效& s = 音效::单例();
  std::vector<engine::AudioPlayer*> 回调;
  s.播放音效("声音/叮", false, [&](engine::AudioPlayer* p) { 回调.push_back(p); });
  s.播放音效("声音/叮", true);
  EXPECT_EQ(播放中(), 0u);
  EXPECT_EQ(音效::单例().音效播放器()->components().size(), 2u);  // attached at once
  // Still loading: stopping it does nothing.
  auto* 加载中 = dynamic_cast<engine::AudioPlayer*>(音效::单例().音效播放器()->components()[0]);
  s.停止音效(加载中);
  帧(2);
  ASSERT_EQ(播放中(), 2u);
  ASSERT_EQ(回调.size(), 1u);
  EXPECT_EQ(回调[0], 加载中);
  EXPECT_FALSE(output.voices.at(1).looping);
  EXPECT_TRUE(output.voices.at(2).looping);

  s.改变音效音量(10);
  EXPECT_FLOAT_EQ(output.voices.at(1).volume, 1.0f);
  EXPECT_FLOAT_EQ(output.voices.at(2).volume, 1.0f);
  EXPECT_EQ(prefs().get_float("音效"), 10.0f);
  s.播放音效("声音/叮");
  帧(2);
  EXPECT_FLOAT_EQ(output.last().volume, 1.0f);  // and every later one

  // The one-shot ends; the per-frame clean-up drops and destroys it, the loop stays.
  output.voices.at(1).ended = true;
  output.voices.at(3).ended = true;
  帧();
  ASSERT_EQ(播放中(), 1u);
  EXPECT_TRUE(output.voices.at(2).looping);
  EXPECT_EQ(s.音效播放器()->components().size(), 1u);
  s.停止音效(s.正在播放的音效()[0].get());
  EXPECT_EQ(播放中(), 0u);
  EXPECT_TRUE(output.voices.at(2).ended);
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(AudioServiceTest, AMissingOrUndecodableSoundIsALoggedDataErrorAndPlaysNothing) {
  开始();
  音效& s = 音效::单例();
  s.播放音效("声音/没有");
  s.播放背景音乐("声音/也没有");
  帧(3);
  EXPECT_EQ(播放中(), 0u);
  EXPECT_TRUE(output.voices.empty());
  EXPECT_TRUE(s.音效播放器()->components().empty());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("声音/没有"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("声音/也没有"), std::string::npos) << errors[1];
  // A sound that does not decode: an error too, and the player is cleaned up.
  s.播放音效("声音/坏");
  s.播放背景音乐("声音/坏");
  帧(3);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[2].find("声音/坏\" does not play"), std::string::npos) << errors[2];
  EXPECT_EQ(播放中(), 0u);
  EXPECT_TRUE(s.音效播放器()->components().empty());
  // The service goes on.
  s.播放音效("声音/叮");
  帧(2);
  EXPECT_EQ(播放中(), 1u);
}

TEST_F(AudioServiceTest, TheSettingsKeysReachThePlayingSoundInTheNextFrame) {
  开始();
  音效& s = 音效::单例();
  s.播放背景音乐("声音/甲");
  s.播放音效("声音/叮", true);
  帧(2);
  ASSERT_EQ(output.sounding().size(), 2u);

  // Music off: the stream is paused, not turned down; effects off: they stop, new ones never start.
  prefs().set_int("音乐开关", 0);
  prefs().set_int("音效开关", 0);
  帧();
  EXPECT_TRUE(output.sounding().empty());
  EXPECT_TRUE(output.voices.at(1).paused);
  EXPECT_FLOAT_EQ(output.voices.at(1).volume, 0.25f);
  EXPECT_EQ(播放中(), 0u);
  s.播放音效("声音/叮");
  s.播放背景音乐("声音/乙");  // chosen while off: waits
  帧(2);
  EXPECT_TRUE(output.sounding().empty());

  // The slider's volumes while off are kept and used once on.
  prefs().set_float("音乐音量", 8);
  prefs().set_float("音效音量", 2);
  帧();
  EXPECT_EQ(s.音乐音量, 8.0f);
  EXPECT_EQ(s.音效音量, 2.0f);
  EXPECT_EQ(prefs().get_float("音乐"), 8.0f);
  prefs().set_int("音乐开关", 1);
  prefs().set_int("音效开关", 1);
  帧();
  EXPECT_EQ(output.sounding(), (std::vector<std::string>{"声音/乙"}));
  EXPECT_FLOAT_EQ(output.last().volume, 0.64f);
  s.播放音效("声音/叮");
  帧(2);
  EXPECT_FLOAT_EQ(output.last().volume, 0.04f);

  // Off and on again without a new clip: the music picks up where it was.
  const uint64_t 音乐 = output.serial - 1;
  prefs().set_int("音乐开关", 0);
  帧();
  prefs().set_int("音乐开关", 1);
  帧();
  EXPECT_FALSE(output.voices.at(音乐).paused);
  EXPECT_FALSE(output.voices.at(音乐).ended);

  // A bad volume from the settings key is clamped and written back.
  prefs().set_float("音效音量", -4);
  帧();
  EXPECT_EQ(s.音效音量, 0.0f);
  EXPECT_EQ(prefs().get_float("音效音量"), 0.0f);
}

TEST_F(AudioServiceTest, TheKeyboardServiceRaisesPressThenRelease) {
  启动();
  struct 听者 : engine::Component {
    std::vector<std::string>* 日志;
    explicit 听者(std::vector<std::string>* l) : 日志(l) {}
    void 下(键码 k) { 日志->push_back("按下" + std::to_string(static_cast<int>(k))); }
    void 上(键码 k) { 日志->push_back("抬起" + std::to_string(static_cast<int>(k))); }
  };
  std::vector<std::string> 日志;
  auto* l = world().get(world().create("听者"))->add_component<听者>(&日志);
  事件::单例().添加监听事件(事件目录::按下, 监听器(l, &听者::下));
  事件::单例().添加监听事件(事件目录::抬起, 监听器(l, &听者::上));
  输入& 键盘服务 = 输入::单例();
  // Detection off: nothing is raised by the per-frame handler.
  engine->keyboard().press(键码::Space);
  帧();
  EXPECT_TRUE(日志.empty());
  键盘服务.开启检测(true);
  EXPECT_TRUE(键盘服务.开启());
  帧();  // the edge of the last frame is gone
  EXPECT_TRUE(日志.empty());
  // Down and up within one frame: both, press first.
  loop->post_input([this] {
    engine->keyboard().press(键码::Return);
    engine->keyboard().release(键码::Return);
  });
  帧();
  const std::string 回车 = std::to_string(static_cast<int>(键码::Return));
  EXPECT_EQ(日志, (std::vector<std::string>{"按下" + 回车, "抬起" + 回车}));
  // A key the game does not use is not raised by the frame, but can be checked by hand.
  日志.clear();
  loop->post_input([this] { engine->keyboard().press(键码::Q); });
  帧();
  EXPECT_TRUE(日志.empty());
  loop->post_input([this] { engine->keyboard().press(键码::W); });
  帧();
  键盘服务.检测键盘按下(键码::W);
  EXPECT_EQ(日志.size(), 1u);
}

}  // namespace
