#include "engine/audio/AudioOutput.h"

#include <unordered_map>

namespace engine {

namespace {

// Stands in when no device is installed (unit tests of code that plays sounds): nothing is
// heard, a looping voice plays until stopped, a one-shot voice has ended by the time anyone asks.
class SilentOutput final : public AudioOutput {
 public:
  AudioVoice start(const SoundAsset&, float, Looping looping) override {
    AudioVoice voice{++m_serial, 0};
    if (looping == Looping::Yes) m_voices[voice.serial] = false;
    return voice;
  }
  void set_volume(AudioVoice, float) override {}
  void pause(AudioVoice voice) override { set_paused(voice, true); }
  void resume(AudioVoice voice) override { set_paused(voice, false); }
  void stop(AudioVoice voice) override { m_voices.erase(voice.serial); }
  bool playing(AudioVoice voice) const override {
    auto it = m_voices.find(voice.serial);
    return it != m_voices.end() && !it->second;
  }
  bool paused(AudioVoice voice) const override {
    auto it = m_voices.find(voice.serial);
    return it != m_voices.end() && it->second;
  }

 private:
  void set_paused(AudioVoice voice, bool paused) {
    auto it = m_voices.find(voice.serial);
    if (it != m_voices.end()) it->second = paused;
  }
  uint64_t m_serial = 0;
  std::unordered_map<uint64_t, bool> m_voices;  // looping voices still going: paused or not
};

SilentOutput& silent() {
  static SilentOutput output;
  return output;
}

AudioOutput* g_output = nullptr;

}  // namespace

AudioOutput& audio_output() { return g_output ? *g_output : silent(); }

void set_audio_output(AudioOutput* output) { g_output = output; }

}  // namespace engine
