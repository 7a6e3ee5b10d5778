#pragma once
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// A scene's own looping music, played outside the sound manager's channels:
// from its start, at the sound-volume curve of the saved music setting, until
// stopped or destroyed. The master volumes do not reach it. Instance is the
// last StaticBGM that woke (none once that one is destroyed): a scene's music
// that wakes takes over from whatever music woke before it, rather than
// being refused as a second one.
class StaticBGM : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<StaticBGM>& t);
  static StaticBGM* Instance(engine::World& world);
  std::string sound;  // music clip path; empty plays nothing

  // The saved music volume setting (0..1) that the music starts at.
  static float SavedMusicVolume(engine::World& world);

  // The level the music starts at: the sound-volume curve at the saved
  // music setting, fixed when it starts (a later change of the setting
  // applies from the next scene's music).
  float StartLevel();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Stop();
  // Moves the level linearly to volume over duration seconds of wall-clock time.
  void FadeSound(float duration, float volume);
  // Sets the level at once.
  void SetSoundVolume(float volume);

  engine::AudioSource* Source() const { return source_.Get(); }
  // Playing: the source's looping voice sounds.
  bool IsPlaying() const;
  // A line for the log: the clip, where it is, and how long it has played.
  std::string Report() const;

 private:
  engine::Routine FadeRoutine(float duration, float volume);

  engine::Ref<engine::AudioSource> source_;
  std::optional<float> start_level_;
  double started_at_ = 0;  // real seconds of the World when it began to play
};

}  // namespace game
