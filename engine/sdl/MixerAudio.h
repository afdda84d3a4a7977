// The audio output through SDL2_mixer. Each voice is a mixer channel playing a decoded clip
// (WAV or OGG, decoded once per file and kept); channels are added when all are busy. A looping
// clip of kStreamBytes or more (a theme) is the exception: it plays as the mixer's one music
// stream, decoded as it plays, because decoding a minute of Vorbis at once stalls the frame that
// starts it by about 100 ms and holds 14 MB; starting another such clip ends the one before. When the
// system has no audio device, or when asked for silence (tests), the output opens SDL's dummy
// driver instead: nothing is heard, but clips still take their real time and is-playing answers
// truly, so game code cannot tell. Headless runs play on whatever driver SDL_AUDIODRIVER names
// (dummy when it is unset), so a test can record the mix with SDL's disk driver
// (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=mix.raw). A clip that does not decode is reported
// once with its asset path and plays as nothing. Main thread only.
//
//   auto audio = MixerAudio::open(AudioDevice::System, problems);
//   engine::set_audio_output(audio.get());
//   ...
//   engine::set_audio_output(nullptr);   // before the output goes
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/sdl/ProblemSink.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

enum class AudioDevice : uint8_t {
  System,  // the system's sound device, or the dummy driver when there is none
  Silent,  // always the dummy driver
  Named,   // the driver SDL_AUDIODRIVER names, the dummy driver when it is unset or fails
};

class MixerAudio final : public AudioOutput {
 public:
  static constexpr uintmax_t kStreamBytes = 64 * 1024;

  // Never fails for lack of a device (the dummy driver stands in, and `problems` hears why);
  // null only when SDL cannot start its audio subsystem at all.
  static std::unique_ptr<MixerAudio> open(AudioDevice device, ProblemSink problems = {});
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  AudioVoice start(const SoundAsset& clip, float volume, Looping looping) override;
  void set_volume(AudioVoice voice, float volume) override;
  void pause(AudioVoice voice) override;
  void resume(AudioVoice voice) override;
  void stop(AudioVoice voice) override;
  bool playing(AudioVoice voice) const override;
  bool paused(AudioVoice voice) const override;

  // The driver in use ("pulseaudio", "dummy", …).
  const std::string& driver() const { return m_driver; }
  int channels() const { return static_cast<int>(m_channel_serials.size()); }

 private:
  explicit MixerAudio(ProblemSink problems) : m_problems(std::move(problems)) {}
  Mix_Chunk* chunk_of(const SoundAsset& clip);
  Mix_Music* music_of(const SoundAsset& clip);
  AudioVoice start_stream(const SoundAsset& clip, float volume);
  // True for the voice the music stream plays now.
  bool streams(AudioVoice voice) const { return voice && voice.channel == kStreamChannel && voice.serial == m_stream_serial; }
  static constexpr int kStreamChannel = -2;
  // The channel of a voice that still owns it, or -1.
  int channel_of(AudioVoice voice) const;

  ProblemSink m_problems;
  std::string m_driver;
  std::unordered_map<std::string, Mix_Chunk*> m_chunks;  // by file; null: does not decode
  std::unordered_map<std::string, Mix_Music*> m_music;   // by file; null: does not open
  uint64_t m_stream_serial = 0;                          // the voice the stream plays, 0: none
  std::vector<uint64_t> m_channel_serials;               // the voice each channel plays last
  uint64_t m_serial = 0;
};

}  // namespace engine
