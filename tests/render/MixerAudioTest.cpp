/*
 * Drives AudioPlayer components against a real mixer on a silent device, and once with no output
 * installed. Sounds are WAV files generated in a temporary folder, so a test picks a clip's length
 * and with it how it is played. A player reaches the mixer through the output installed globally,
 * which must be set before play() and cleared before the mixer dies. Decoding trouble comes back
 * through a callback into a list that the tests inspect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../runtime/TempDir.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/World.h"
#include "engine/sdl/MixerAudio.h"

namespace engine {
namespace {

// A mono 16-bit WAV of a quiet tone lasting `seconds`.
std::string wav_bytes(double seconds) {
  const uint32_t rate = 22050;
  // The fraction is cut off: 0.15 s gives 3307 samples, so 6614 bytes of data and a RIFF size of
  // 6650.
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  std::string out;
  // Copies the number's bytes as they lie in memory, which matches WAV's little-endian fields only
  // on a little-endian host.
  auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  out += "RIFF";
  // The 36 counts what follows this field besides the samples: 4 for WAVE, 24 for the format chunk
  // and 8 for the data chunk's header.
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(samples * 2);
  // A sawtooth climbing from 0 to 1960 every 50 samples, which at 22050 Hz is 441 cycles a second.
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 40));
  return out;
}

void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class MixerAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    audio = MixerAudio::open(AudioDevice::Silent, [this](std::string_view m) { problems.emplace_back(m); });
    // A fatal failure here skips the test body, but TearDown() still runs.
    ASSERT_TRUE(audio);
    set_audio_output(audio.get());
  }
  // Members are destroyed in reverse order, so the mixer goes before the world and its players.
  // Clearing the global pointer first keeps it from dangling meanwhile.
  void TearDown() override { set_audio_output(nullptr); }

  std::shared_ptr<const SoundAsset> clip(const std::string& name, const std::string& bytes) {
    return std::make_shared<SoundAsset>("声音/" + name, dir.write(name + ".wav", bytes));
  }
  // Each call makes another object, owned by the world; the reference is good only until that
  // object is destroyed.
  AudioPlayer& player() {
    ObjectRef o = world.create("音效播放器");
    return *world.get(o)->add_component<AudioPlayer>();
  }

  testing_support::TempDir dir;
  World world;
  std::unique_ptr<MixerAudio> audio;
  std::vector<std::string> problems;
};

TEST_F(MixerAudioTest, OneShotPlaysItsLengthInRealTimeOnTheDummyDevice) {
  EXPECT_EQ(audio->driver(), "dummy");
  AudioPlayer& p = player();
  EXPECT_FALSE(p.is_playing());
  p.play();
  EXPECT_FALSE(p.is_playing()) << "no clip: nothing starts";
  p.set_clip(clip("短", wav_bytes(0.15)));
  p.set_volume(5);
  EXPECT_EQ(p.volume(), 1.0f) << "volumes above 1 play at full volume";
  p.play();
  EXPECT_TRUE(p.is_playing());
  // Polls for up to 2 seconds, ample for a 0.15 s clip, and stops as soon as it ends.
  for (int i = 0; i < 100 && p.is_playing(); ++i) wait_ms(20);
  EXPECT_FALSE(p.is_playing()) << "a one-shot clip ends by itself";
  EXPECT_TRUE(problems.empty());
}

TEST_F(MixerAudioTest, LoopPauseResumeStopAndDestruction) {
  auto tone = clip("循环", wav_bytes(0.05));
  AudioPlayer& music = player();
  music.set_clip(tone);
  music.set_loop(true);
  music.play();
  // Four times the clip's 0.05 s, so a sound played once would be over.
  wait_ms(200);
  EXPECT_TRUE(music.is_playing()) << "a looping clip keeps going past its length";
  music.pause();
  EXPECT_FALSE(music.is_playing());
  EXPECT_TRUE(music.is_paused());
  music.resume();
  EXPECT_TRUE(music.is_playing());
  music.stop();
  EXPECT_FALSE(music.is_playing());
  EXPECT_FALSE(music.is_paused());

  // Many players at once get channels of their own; destroying one stops only its sound.
  std::vector<AudioPlayer*> effects;
  for (int i = 0; i < 40; ++i) {
    AudioPlayer& e = player();
    e.set_clip(tone);
    e.set_loop(true);
    e.play();
    effects.push_back(&e);
  }
  for (AudioPlayer* e : effects) EXPECT_TRUE(e->is_playing());
  EXPECT_GE(audio->channels(), 40);
  ObjectRef first = effects[0]->object_ref();
  world.destroy_immediate(first);
  // Starts at 1 because effects[0] points to a destroyed component.
  for (size_t i = 1; i < effects.size(); ++i) EXPECT_TRUE(effects[i]->is_playing());

  // A restarted player gets a fresh voice; the old one cannot be stopped by accident later.
  AudioPlayer& again = *effects[1];
  again.play();
  EXPECT_TRUE(again.is_playing());
}

TEST_F(MixerAudioTest, ALongLoopStreamsAsTheOneMusicStreamBesideTheEffects) {
  // Two seconds of WAV are above the streaming size: a theme.
  auto theme = clip("主题", wav_bytes(2.0));
  auto other = clip("另一主题", wav_bytes(2.0));
  auto tone = clip("短", wav_bytes(0.3));
  AudioPlayer& music = player();
  music.set_clip(theme);
  music.set_loop(true);
  music.set_volume(0.25f);
  ASSERT_TRUE(music.play());
  AudioPlayer& effect = player();
  effect.set_clip(tone);
  ASSERT_TRUE(effect.play());
  EXPECT_TRUE(music.is_playing() && effect.is_playing());
  music.pause();
  EXPECT_TRUE(music.is_paused());
  EXPECT_TRUE(effect.is_playing()) << "pausing the music leaves the effects";
  music.resume();
  EXPECT_TRUE(music.is_playing());
  // Another long loop takes the stream: the first one has ended.
  AudioPlayer& next = player();
  next.set_clip(other);
  next.set_loop(true);
  ASSERT_TRUE(next.play());
  EXPECT_FALSE(music.is_playing());
  EXPECT_FALSE(music.is_paused());
  EXPECT_TRUE(next.is_playing());
  music.stop();  // the ended voice stops nothing
  EXPECT_TRUE(next.is_playing());
  next.stop();
  EXPECT_FALSE(next.is_playing());
  // The same long clip played once is decoded whole, as every one-shot is.
  AudioPlayer& once = player();
  once.set_clip(theme);
  ASSERT_TRUE(once.play());
  EXPECT_TRUE(once.is_playing());
  // The message is evaluated only when the check fails, so problems[0] is not read from an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems[0];
}

TEST_F(MixerAudioTest, AClipThatDoesNotDecodeIsReportedOnceAndPlaysAsNothing) {
  auto broken = clip("坏", "RIFF....not a wave file");
  AudioPlayer& p = player();
  p.set_clip(broken);
  p.play();
  EXPECT_FALSE(p.is_playing());
  // The second attempt must add no second report.
  p.play();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("声音/坏"), std::string::npos) << problems[0];
}

TEST(SilentAudioOutput, StandsInWhenNoOutputIsInstalled) {
  // Makes the test independent of whatever ran before it.
  set_audio_output(nullptr);
  World world;
  auto* p = world.get(world.create("播放器"))->add_component<AudioPlayer>();
  p->set_clip(std::make_shared<SoundAsset>("声音/无", "/nonexistent.wav"));
  p->set_loop(true);
  p->play();
  // The path names no file, yet the loop counts as playing: nothing here depends on decoding the
  // clip.
  EXPECT_TRUE(p->is_playing());
  p->pause();
  EXPECT_TRUE(p->is_paused());
  p->stop();
  EXPECT_FALSE(p->is_playing());
  p->set_loop(false);
  p->play();
  EXPECT_FALSE(p->is_playing()) << "a one-shot is over at once";
}

}  // namespace
}  // namespace engine
