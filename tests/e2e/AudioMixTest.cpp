// What a player hears, recorded: the binary runs headless on SDL's disk audio driver, which
// writes the mixed output (16-bit stereo at 44.1 kHz, as the mixer opens it) to a file, and the
// script's `wait` lets the music play for real time. Music on is heard at a level that is not
// deafening; music off is silence, from the start or once switched off on the settings screen.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/RunBinary.h"
#include "tests/runtime/TempDir.h"

namespace {

using testing_support::TempDir;

constexpr size_t kFrameBytes = 4;        // two channels of 16 bits
constexpr size_t kFramesPerSecond = 44100;

struct Mix {
  std::vector<int16_t> samples;
  // The loudest sample in [from, to) seconds of the recording (to < 0: its end).
  int peak(double from = 0, double to = -1) const {
    const size_t begin = std::min(samples.size(), static_cast<size_t>(from * kFramesPerSecond) * 2);
    const size_t end = to < 0 ? samples.size() : std::min(samples.size(), static_cast<size_t>(to * kFramesPerSecond) * 2);
    int top = 0;
    for (size_t i = begin; i < end; ++i) top = std::max(top, std::abs(static_cast<int>(samples[i])));
    return top;
  }
  double seconds() const { return static_cast<double>(samples.size()) / 2 / kFramesPerSecond; }
};

class AudioMix : public ::testing::Test {
 protected:
  // Runs the script with the mix going to a file; the environment is put back afterwards.
  Mix record(const std::string& script, const char* driver = "disk") {
    data.write("play.script", script);
    const std::string file = (data.path() / "mix.raw").string();
    const char* before = getenv("SDL_AUDIODRIVER");
    const std::string kept = before ? before : "";
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    testing_support::RunResult run = testing_support::run_xiuxian(
        {"--headless", "--seed", "3", "--data-dir", (data.path() / "d").string(), "--script", "play.script"},
        data.path());
    if (before)
      setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(run.status, 0) << run.err;
    log = testing_support::slurp(data.path() / "d" / "xiuxian.log");
    std::string bytes = testing_support::slurp(file);
    Mix mix;
    mix.samples.resize(bytes.size() / kFrameBytes * 2);
    if (!mix.samples.empty()) std::memcpy(mix.samples.data(), bytes.data(), mix.samples.size() * sizeof(int16_t));
    return mix;
  }

  TempDir data;
  std::string log;
};

TEST_F(AudioMix, TheTitleThemeIsHeardAtTheDefaultVolumeWithoutBeingDeafening) {
  Mix mix = record("press 同意\nframes 5\nwait 1.5\nquit\n");
  ASSERT_GT(mix.seconds(), 1.0);
  const int peak = mix.peak();
  EXPECT_GT(peak, 800) << "the music plays";
  // Volume 5 of 10 gives the mixer a quarter of full scale: well below clipping.
  EXPECT_LT(peak, 32767 / 4) << "the default volume is moderate";
}

TEST_F(AudioMix, MusicSwitchedOffIsSilence) {
  data.write("d/prefs.ini", "音乐开关 = int:0\n");
  Mix mix = record("press 同意\nframes 5\nwait 1.2\nquit\n");
  ASSERT_GT(mix.seconds(), 0.8);
  EXPECT_EQ(mix.peak(), 0);
}

TEST_F(AudioMix, SwitchingMusicOffOnTheSettingsScreenSilencesItAtOnce) {
  data.write("d/prefs.ini", "音效开关 = int:0\n");  // no button sounds in the recording
  Mix mix = record(
      "press 同意\npress UI/首页/首页/0\nframes 3\npress 开始\nframes 5\nwait 0.8\n"
      "press 设置\nframes 3\n"
      // A fresh install's switch is stored as on when the audio starts: one tap switches it off.
      "press 音乐\nframes 2\n"
      "expect-text 音乐文本 音乐：关\nwait 1\nquit\n");
  ASSERT_GT(mix.seconds(), 1.2);
  EXPECT_GT(mix.peak(0, mix.seconds() - 1.0), 800) << "the home theme played before";
  EXPECT_EQ(mix.peak(mix.seconds() - 0.6), 0) << "and nothing after the switch";
}

TEST_F(AudioMix, NoSoundDeviceIsSilenceAndTheGameRunsOn) {
  Mix mix = record("press 同意\npress UI/首页/首页/0\nframes 3\npress 开始\nframes 5\npress 探索\nframes 5\nquit\n",
                   "no-such-driver");
  EXPECT_TRUE(mix.samples.empty());
  EXPECT_NE(log.find("no sound device"), std::string::npos) << log;
}

}  // namespace
