#pragma once
#include "engine/routine/Routine.h"
#include "game/battle/StepsPerSecond.h"

namespace game {

class Scene_Battle;

// The battle clock: fixed steps counted while the battle is CONTROLABLE and
// its clock runs (Scene_Battle::IsCountStop false), since the start or the
// last continue, against the area's time limit in seconds. Owned by the
// battle scene, which calls Step from its fixed step and Update from its
// frame, both only in CONTROLABLE.
class BattleClock {
 public:
  // The time-up banner shows this long before the defeat.
  static constexpr double kTimeupBannerSeconds = 3.0;

  int ControllableCnt() const { return controllable_cnt_; }
  // One fixed step of the running battle; a stopped clock does not count it.
  void Step(bool stopped) {
    if (!stopped) ++controllable_cnt_;
  }
  // A continue: the clock counts from 0 again.
  void Restart() { controllable_cnt_ = 0; }
  // Whether the steps counted so far fit in the given seconds (a rank time).
  bool IsWithinSeconds(int seconds) const { return controllable_cnt_ <= seconds * kStepsPerSecond; }

  // The frame duty: the area info shows the remaining whole seconds (toward
  // zero), and once a full second past the limit has been counted the scene
  // times up, unless the battle is the tutorial or the familiar cannot be
  // interrupted (Scene_Battle::IsAbleToTimeup); the display then stays at 0.
  void Update(Scene_Battle& scene) const;

  // The time-up's banner, started by Scene_Battle::Timeup: on the next frame
  // it shows for kTimeupBannerSeconds of game time, then the battle is lost,
  // unless a defeat, a continue or a victory has settled it in the meantime.
  static engine::Routine CoTimeup(Scene_Battle& scene);

 private:
  int controllable_cnt_ = 0;
};

}  // namespace game
