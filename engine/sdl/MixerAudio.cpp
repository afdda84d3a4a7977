/*
 * Turns sounds into numbered voices on mixer channels, plus one music stream for long loops. Each
 * started voice gets a fresh serial, which is also stored against its channel or the stream. Later
 * calls look the voice up by that pair, so a voice whose place has been taken over is ignored and
 * cannot disturb its successor. Loaded clips stay cached by file until the output is destroyed.
 */
#include "engine/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/Format.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;
// Frames per audio buffer: 512 at 44.1 kHz is 12 ms. Closing the device waits for two buffers
// to drain (SDL's own wait), so a larger buffer makes every quit that much slower.
constexpr int kBufferFrames = 512;

// A null driver leaves the choice to SDL and its environment.
bool open_device(const char* driver) {
  // The environment's SDL_AUDIODRIVER would otherwise win over a plain hint.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (ok && Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    // SDL counts subsystem starts, so this undoes the one above and lets a second attempt pick
    // another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ok = false;
  }
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64 and 1.5 is held at 128. Written as a negated test
// so that NaN gives 0 too.
int mixer_volume(float volume) {
  if (!(volume > 0)) return 0;
  return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(AudioDevice device, ProblemSink problems) {
  std::unique_ptr<MixerAudio> audio(new MixerAudio(std::move(problems)));
  const char* named = SDL_getenv("SDL_AUDIODRIVER");
  const bool try_device = device == AudioDevice::System || (device == AudioDevice::Named && named && *named);
  bool ok = try_device && open_device(nullptr);
  if (!ok) {
    // Reported before the second attempt, whose own SDL calls could replace the error text.
    if (try_device && audio->m_problems)
      audio->m_problems(base::format("no sound device ({0}): sounds play silently", SDL_GetError()));
    ok = open_device("dummy");
  }
  if (!ok) {
    if (audio->m_problems) audio->m_problems(base::format("audio does not start: {0}", SDL_GetError()));
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  const char* driver = SDL_GetCurrentAudioDriver();
  audio->m_driver = driver ? driver : "";
  // The vector is as long as the number of channels the mixer granted, and channels() reads its
  // size. Serial 0 means no voice, since the first voice gets 1.
  audio->m_channel_serials.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
  return audio;
}

// Sounds stop before their clips are freed, and the clips go while the mixer is still open.
MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [file, chunk] : m_chunks)
    if (chunk) Mix_FreeChunk(chunk);
  for (auto& [file, music] : m_music)
    if (music) Mix_FreeMusic(music);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk_of(const SoundAsset& clip) {
  const std::string& file = clip.file().native();
  auto it = m_chunks.find(file);
  if (it != m_chunks.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk && m_problems)
    m_problems(base::format("sound {0} ({1}) does not decode: {2}", clip.path(), file, Mix_GetError()));
  // A failed load is stored as null too, so later starts neither retry the file nor report it
  // again.
  m_chunks.emplace(file, chunk);
  return chunk;
}

Mix_Music* MixerAudio::music_of(const SoundAsset& clip) {
  const std::string& file = clip.file().native();
  auto it = m_music.find(file);
  if (it != m_music.end()) return it->second;
  Mix_Music* music = Mix_LoadMUS(file.c_str());
  if (!music && m_problems)
    m_problems(base::format("sound {0} ({1}) does not decode: {2}", clip.path(), file, Mix_GetError()));
  m_music.emplace(file, music);
  return music;
}

AudioVoice MixerAudio::start_stream(const SoundAsset& clip, float volume) {
  Mix_Music* music = music_of(clip);
  if (!music) return {};
  Mix_VolumeMusic(mixer_volume(volume));
  if (Mix_PlayMusic(music, -1) < 0) return {};
  AudioVoice voice{++m_serial, kStreamChannel};
  // The voice streamed before this one no longer matches, so calls made with it do nothing.
  m_stream_serial = voice.serial;
  return voice;
}

AudioVoice MixerAudio::start(const SoundAsset& clip, float volume, Looping looping) {
  std::error_code unknown;
  if (looping == Looping::Yes) {
    // This is the size of the file, not of the decoded sound: a loop of 65536 bytes streams, one
    // of 65535 is decoded. If the size cannot be read, the clip takes the decoding path.
    const uintmax_t bytes = std::filesystem::file_size(clip.file(), unknown);
    if (!unknown && bytes >= kStreamBytes) return start_stream(clip, volume);
  }
  Mix_Chunk* chunk = chunk_of(clip);
  if (!chunk) return {};
  // A free channel of our own choosing, so its volume is set before the first sample plays.
  int channel = -1;
  // A paused channel still counts as playing, so a paused voice keeps its place.
  for (int c = 0; c < channels(); ++c)
    if (!Mix_Playing(c)) {
      channel = c;
      break;
    }
  // With all 16 busy the mixer is asked for 32, and channel 16, the first new one, is taken. If it
  // grants no more, the start gives an empty voice.
  if (channel < 0) {
    channel = channels();
    m_channel_serials.resize(static_cast<size_t>(Mix_AllocateChannels(channels() * 2)), 0);
    if (channel >= channels()) return {};
  }
  Mix_Volume(channel, mixer_volume(volume));
  if (Mix_PlayChannel(channel, chunk, looping == Looping::Yes ? -1 : 0) < 0) return {};
  AudioVoice voice{++m_serial, channel};
  m_channel_serials[static_cast<size_t>(channel)] = voice.serial;
  return voice;
}

// Voice serial 5 on channel 3 gives -1 once channel 3 holds serial 9. The stream's channel is -2,
// so a stream voice gives -1 here as well.
int MixerAudio::channel_of(AudioVoice voice) const {
  if (!voice || voice.channel < 0 || voice.channel >= channels()) return -1;
  return m_channel_serials[static_cast<size_t>(voice.channel)] == voice.serial ? voice.channel : -1;
}

void MixerAudio::set_volume(AudioVoice voice, float volume) {
  if (streams(voice)) Mix_VolumeMusic(mixer_volume(volume));
  if (int channel = channel_of(voice); channel >= 0) Mix_Volume(channel, mixer_volume(volume));
}

void MixerAudio::pause(AudioVoice voice) {
  if (streams(voice) && Mix_PlayingMusic()) Mix_PauseMusic();
  if (int channel = channel_of(voice); channel >= 0 && Mix_Playing(channel)) Mix_Pause(channel);
}

void MixerAudio::resume(AudioVoice voice) {
  if (streams(voice)) Mix_ResumeMusic();
  if (int channel = channel_of(voice); channel >= 0) Mix_Resume(channel);
}

void MixerAudio::stop(AudioVoice voice) {
  if (streams(voice)) {
    Mix_HaltMusic();
    m_stream_serial = 0;
  }
  if (int channel = channel_of(voice); channel >= 0) {
    Mix_HaltChannel(channel);
    // Forgetting the serial retires the voice at once, before the channel is used again.
    m_channel_serials[static_cast<size_t>(channel)] = 0;
  }
}

bool MixerAudio::playing(AudioVoice voice) const {
  // The mixer counts paused music as playing, hence the second test.
  if (streams(voice)) return Mix_PlayingMusic() && !Mix_PausedMusic();
  const int channel = channel_of(voice);
  return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

bool MixerAudio::paused(AudioVoice voice) const {
  if (streams(voice)) return Mix_PlayingMusic() && Mix_PausedMusic();
  const int channel = channel_of(voice);
  return channel >= 0 && Mix_Playing(channel) && Mix_Paused(channel);
}

}  // namespace engine
