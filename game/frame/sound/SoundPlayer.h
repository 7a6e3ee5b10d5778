#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"

namespace game {

// One of the sound manager's ten channels: the audio source of the channel
// object and the channel's own volume, master factor and running fade. The
// level given to the source is always volume × master factor.
class SoundPlayer {
 public:
  enum class STATE : int { NORMAL = 0, FADE = 1 };

  // Binds the channel's audio source (none leaves the channel silent).
  void Init(engine::AudioSource* source);

  // Ends a running fade, stops, and starts clip from its beginning.
  void Play(engine::AudioClipRef clip, float volume, float mst_vol, bool loop);
  // Plays clip once over whatever the channel plays, at volume × mst_vol.
  void PlayOneShot(engine::AudioClipRef clip, float volume, float mst_vol);
  // Stops the source; a running fade is not cancelled.
  void Stop();
  void Pause();
  // The channel's own volume; a running fade goes on from it.
  void SetVolume(float vol);
  void SetMasterVolume(float mst_vol);
  // Starts a fade by add per frame toward dest; a falling fade with is_stop
  // stops the source once it arrives.
  void Fade(float add, bool is_stop, float dest);
  // One fade step; called once per rendered frame.
  void Update();

  engine::AudioSource* source() const { return source_.Get(); }
  float volume() const { return volume_; }
  float mst_vol() const { return mst_vol_; }
  STATE state() const { return state_; }
  float fade_add() const { return fade_add_; }
  float fade_dest() const { return fade_dest_; }
  bool fade_is_stop() const { return fade_is_stop_; }

 private:
  void ApplyLevel();

  engine::Ref<engine::AudioSource> source_;
  float volume_ = 1;
  float mst_vol_ = 1;
  float fade_add_ = 0;
  bool fade_is_stop_ = false;
  float fade_dest_ = 0;
  STATE state_ = STATE::NORMAL;
};

}  // namespace game
