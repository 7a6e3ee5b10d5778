#pragma once
#include "engine/routine/Routine.h"
#include "game/battle/result/BattleResultController.h"

namespace game {

class Scene_Battle;

// The end of a fought battle, lost (Mode::Lose) or won (Mode::Win). The
// battle is in GAMEOVER at once; on the next frame a defeat turns to the
// defeat camera and plays the slow motion (kSlowMotionSeconds of game time
// at kSlowMotionTimeScale); then the finish banner shows for kBannerSeconds
// with its sound while the music fades out, and the battle enters RESULT
// with the mode and opens the result, whose end calls
// Scene_Battle::OnFinishResult.
class BattleFinish {
 public:
  static constexpr float kSlowMotionTimeScale = 0.25f;
  static constexpr double kSlowMotionSeconds = 0.5;
  static constexpr double kBannerSeconds = 4.0;

  static engine::Routine Run(Scene_Battle& scene, BattleResultController::Mode mode);
};

}  // namespace game
