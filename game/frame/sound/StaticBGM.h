#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// A scene's own looping music, played outside the sound manager's channels:
// from its start, at the sound-volume curve of the saved music setting, until
// stopped or destroyed. The master volumes do not reach it. The World's
// service while it lives: one at a time, as a scene's music is destroyed
// with its scene before the next scene's wakes.
class StaticBGM : public engine::WorldService<StaticBGM> {
 public:
  static void Describe(engine::TypeBuilder<StaticBGM>& t);
  std::string sound;  // music clip path; empty plays nothing

  // The saved music volume setting (0..1) that the music starts at.
  static float SavedMusicVolume(engine::World& world);

  void Start() override;
  void OnDestroy() override;

  void Stop();
  // Moves the level linearly to volume over duration seconds of wall-clock time.
  void FadeSound(float duration, float volume);
  // Sets the level at once.
  void SetSoundVolume(float volume);

  engine::AudioSource* Source() const { return source_.Get(); }

 private:
  engine::Routine FadeRoutine(float duration, float volume);

  engine::Ref<engine::AudioSource> source_;
};

}  // namespace game
