#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// Plays a clip of its own each time its object is enabled, after a delay of
// game time, outside the sound manager's channels (no master volume).
class SEPlayer : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SEPlayer>& t);
  std::string sound;  // clip path ("Sounds/se_open"); empty plays nothing
  float delay = 0;    // seconds of game time after each enabling; stands still under time scale 0

  void Awake() override;
  void OnEnable() override;
  void Stop();

  engine::AudioSource* Source() const { return source_.Get(); }

 private:
  engine::Routine PlayDelayed();

  engine::Ref<engine::AudioSource> source_;
  engine::RoutineId co_play_se_ = 0;
};

}  // namespace game
