#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {

// A player of clips on one object. Headless it mixes nothing but keeps the
// exact state a mixer would use: which voices sound, where they are in their
// clips and at what level. The main voice plays the source's clip (looping
// when asked); one-shot voices play on top of it, any number at once, each
// to its clip's end. Positions advance once per frame, after LateUpdate, by
// the frame's real time, or by its scaled time when scaled_time is set; a
// voice started during a frame first advances on the next one. A destroyed
// source leaves the mixer on its next pass.
class AudioSource : public Component {
 public:
  static void Describe(TypeBuilder<AudioSource>& t);
  struct Voice {
    AudioClipRef clip;
    double position = 0;  // seconds into the clip
    float volume_scale = 1;
    bool paused = false;
    std::int64_t start_frame = 0;
  };

  // Designer fields.
  std::string clip;            // resource path of the clip ("Sounds/bgm_title"), loaded when the source wakes
  bool loop = false;           // the main voice starts again at its clip's end
  float volume = 1;            // level 0..1 (values outside are clamped where they are used)
  bool play_on_awake = false;  // starts the main voice when the source wakes
  bool scaled_time = false;    // positions follow scaled game time (stand still under time scale 0)

  void Awake() override;
  void OnDisable() override;

  const AudioClipRef& Clip() const { return clip_; }
  void SetClip(AudioClipRef clip);
  // The clamped level.
  float Volume() const;
  void SetVolume(float v);

  // Starts the main voice from the beginning of the clip (does nothing
  // without a clip or on an inactive source).
  void Play();
  // Plays a clip once over whatever sounds, at volume × volume_scale.
  void PlayOneShot(AudioClipRef clip, float volume_scale = 1);
  // Holds every voice where it is; UnPause lets them go on.
  void Pause();
  void UnPause();
  // Ends every voice.
  void Stop();

  // True while the main voice or a one-shot voice sounds (a paused voice does not).
  bool IsPlaying() const;
  // The main voice: started and not ended (paused or not), its place and pause.
  bool MainVoiceActive() const { return main_active_; }
  bool IsPaused() const { return main_active_ && main_.paused; }
  double Time() const { return main_active_ ? main_.position : 0.0; }
  const std::vector<Voice>& OneShots() const { return one_shots_; }
  // How many voices have been started on this source, for tests and logs.
  int PlayCount() const { return play_count_; }

  // Advances every voice by one frame (called by the mixer).
  void Advance(double scaled_dt, double unscaled_dt, std::int64_t frame);

 private:
  AudioClipRef clip_;
  Voice main_;
  bool main_active_ = false;
  std::vector<Voice> one_shots_;
  int play_count_ = 0;
};

// The World's list of audio sources (world.State<AudioMixer>()), advanced
// once per frame in the Late stage. Headless nothing reaches a speaker.
class AudioMixer {
 public:
  explicit AudioMixer(World& world);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  std::size_t SourceCount() const { return sources_.size(); }
  // The listed sources (an entry reads empty once its source is gone), for
  // a sound output that mixes their voices.
  const std::vector<Ref<AudioSource>>& Sources() const { return sources_; }

 private:
  void Advance();
  World& world_;
  int work_id_ = 0;
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace engine
