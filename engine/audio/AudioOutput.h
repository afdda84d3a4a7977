// The sound device as the audio players see it: start a clip as a voice, change its volume,
// pause, resume and stop it, and ask whether it is still playing. The window and the headless
// loop install the SDL_mixer output (engine/sdl/MixerAudio.h); with no output installed a
// silent stand-in answers, in which a looping voice plays until stopped and a one-shot one is
// over at once. Main thread only.
//
//   engine::set_audio_output(mixer.get());   // the app, at start-up
//   engine::AudioVoice v = engine::audio_output().start(*clip, 0.8f, engine::Looping::Yes);
#pragma once

#include <cstdint>

#include "engine/assets/Asset.h"

namespace engine {

enum class Looping : uint8_t { No, Yes };

// One playing (or paused) clip. Voices are never reused: a voice that has ended stays ended.
struct AudioVoice {
  uint64_t serial = 0;  // 0: no voice
  int channel = -1;
  explicit operator bool() const { return serial != 0; }
  friend bool operator==(const AudioVoice&, const AudioVoice&) = default;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Starts `clip` from its beginning at `volume` (0 silent … 1 full). An empty voice when the
  // clip cannot be played (the output reports why, once per clip).
  virtual AudioVoice start(const SoundAsset& clip, float volume, Looping looping) = 0;
  virtual void set_volume(AudioVoice voice, float volume) = 0;
  virtual void pause(AudioVoice voice) = 0;
  virtual void resume(AudioVoice voice) = 0;
  virtual void stop(AudioVoice voice) = 0;
  // Started, not yet finished or stopped, and not paused.
  virtual bool playing(AudioVoice voice) const = 0;
  virtual bool paused(AudioVoice voice) const = 0;
};

// The installed output, or the silent stand-in.
AudioOutput& audio_output();
// Installs an output (null: the silent stand-in again). The caller keeps it alive while
// installed and uninstalls it before destroying it.
void set_audio_output(AudioOutput* output);

}  // namespace engine
