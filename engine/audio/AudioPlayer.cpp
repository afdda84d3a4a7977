/*
 * Plays one clip through the installed audio output, holding at most one voice at a time. Calls
 * that act on a sound go through m_voice and do nothing while it is empty.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/PropertyValues.h"

namespace engine {

bool AudioPlayer::set_property(std::string_view name, std::string_view value) {
  if (name == "volume") {
    set_volume(property_float(value));
    return true;
  }
  if (name == "loop") {
    set_loop(property_bool(value));
    return true;
  }
  return false;
}

void AudioPlayer::set_clip(std::shared_ptr<const SoundAsset> clip) {
  stop();
  m_clip = std::move(clip);
}

void AudioPlayer::set_volume(float volume) {
  // NaN is caught first because clamping cannot bring it into range.
  m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (m_voice) audio_output().set_volume(m_voice, m_volume);
}

bool AudioPlayer::play() {
  // The old voice must end before m_voice is overwritten, or nothing here could stop it any more.
  stop();
  if (!m_clip) return false;
  m_voice = audio_output().start(*m_clip, m_volume, m_loop ? Looping::Yes : Looping::No);
  return static_cast<bool>(m_voice);
}

void AudioPlayer::pause() {
  if (m_voice) audio_output().pause(m_voice);
}

void AudioPlayer::resume() {
  if (m_voice) audio_output().resume(m_voice);
}

void AudioPlayer::stop() {
  if (m_voice) audio_output().stop(m_voice);
  m_voice = {};
}

bool AudioPlayer::is_playing() const { return m_voice && audio_output().playing(m_voice); }

bool AudioPlayer::is_paused() const { return m_voice && audio_output().paused(m_voice); }

}  // namespace engine
