#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Timeline;
class AudioTimeline;
}  // namespace engine

namespace game {

class BattleTsukaimaObject;

// The timeline player of a magic or a battle item. Play starts it for a
// familiar; from then on each fixed step in which the battle is CONTROLABLE
// (and the player is not paused) adds 1/60 s (a double) to the effects
// timeline's time and evaluates it there, so the effects freeze during a
// pause, a cut-in, a shield break or a talk. At the first such step whose
// time reaches the timeline's duration the timeline is stopped, the state
// becomes Finish and EventOnFinish is called. The optional sound timeline
// plays on its own clock (scaled frame time) through the sound manager.
// A timeline object is played once; its owner destroys it after the finish.
class SkillTimelineObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SkillTimelineObject>& t);
  enum class State : int { None = 0, Playing = 1, Finish = 2 };
  using OnFinish = std::function<void()>;
  static constexpr double kStepSeconds = 1.0 / 60.0;

  // Designer fields.
  engine::Ref<engine::Timeline> director;             // the effects, stepped by hand
  engine::Ref<engine::AudioTimeline> director_sound;  // optional: the sounds

  OnFinish EventOnFinish;

  // Only from None: Playing for that familiar; the sound timeline starts.
  // Without an effects timeline (logged) it finishes at once.
  void Play(BattleTsukaimaObject* tsukaima);
  // Only while Playing, and not while a sound timeline exists that has
  // stopped playing: holds the effects and sets the sound's speed to 0 (1).
  void Pause();
  void Resume();

  State TimelineState() const { return state_; }
  bool IsPause() const { return is_pause_; }
  BattleTsukaimaObject* Tsukaima() const;
  // Seconds the effects timeline has been stepped to.
  double Time() const { return time_; }

  void FixedUpdate() override;

 private:
  void Finish();

  State state_ = State::None;
  bool is_pause_ = false;
  double time_ = 0;
  engine::Ref<BattleTsukaimaObject> tsukaima_;
};

}  // namespace game
