// An audio player: a component that plays one clip (a sound asset) at a volume, once or
// looping, with play, pause, resume, stop and is-playing. play() always starts the clip from its
// beginning; a volume change reaches a playing clip at once, a loop change the next play().
// Destroying the player (or its object) stops its sound. The sound goes to the installed audio
// output (engine/audio/AudioOutput.h), so the same code plays in the window and headless.
//
//   auto* music = object.add_component<engine::AudioPlayer>();
//   music->set_clip(assets.load_as<engine::SoundAsset>("声音/背景"));
//   music->set_loop(true);
//   music->set_volume(0.8f);
//   music->play();
//   if (!effect->is_playing()) world.destroy(effect->object_ref());
#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

class AudioPlayer : public Component {
 public:
  AudioPlayer() { set_wants_update(false); }
  std::string_view kind() const override { return "AudioPlayer"; }
  // Templates may set "volume" and "loop"; the clip comes from code.
  bool set_property(std::string_view name, std::string_view value) override;

  // A new clip stops what was playing.
  void set_clip(std::shared_ptr<const SoundAsset> clip);
  const std::shared_ptr<const SoundAsset>& clip() const { return m_clip; }

  // 0 is silent, 1 full; values outside are clamped, so the game's own scale of 0 to 5 plays
  // anything from 1 up at full volume.
  float volume() const { return m_volume; }
  void set_volume(float volume);
  bool loop() const { return m_loop; }
  void set_loop(bool loop) { m_loop = loop; }

  // Starts the clip from its beginning (nothing happens without a clip). False when no sound
  // started: no clip, or one the output cannot play (it does not decode).
  bool play();
  void pause();
  // Continues a paused clip where it stopped.
  void resume();
  void stop();
  bool is_playing() const;
  bool is_paused() const;

 protected:
  void on_destroy() override { stop(); }

 private:
  std::shared_ptr<const SoundAsset> m_clip;
  float m_volume = 1;
  bool m_loop = false;
  AudioVoice m_voice;
};

}  // namespace engine
