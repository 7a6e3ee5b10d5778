#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace game {

// The crater: it never leaves its tile and erupts on a fixed cycle: it rests
// wait_frame steps, warns in two stages of prepare_frame1 and
// prepare_frame2 steps, erupts and stays active active_frame steps. Each
// stage lasts its length plus the step that ends it. Paralysis (no move
// work) pauses the cycle.
class CommonEnemyCrater : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyCrater>& t);
  enum class FireState : int { None = 0, Prepare1 = 1, Prepare2 = 2, Active = 3 };
  static constexpr int kAttackEruption = 100011;
  static constexpr int kSoundPrepare1 = 1114, kSoundPrepare2 = 1115, kSoundEruption = 1116;
  static constexpr int kClipPrepare1 = 0, kClipPrepare2 = 1;

  // ---- Designer fields: fixed steps ----
  int wait_frame = 210;
  int prepare_frame1 = 90;
  int prepare_frame2 = 60;
  int active_frame = 120;

  void initializeCommonEnemy() override;
  // The cycle; never a tile step.
  void updateMove() override;

  FireState GetFireState() const { return fire_state_; }
  int FireCnt() const { return fire_cnt_; }

 private:
  FireState fire_state_ = FireState::None;
  int fire_cnt_ = 0;
};

}  // namespace game
