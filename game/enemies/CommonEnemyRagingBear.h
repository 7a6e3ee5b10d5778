#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// The raging bear: each stun raises its anger, calm to angry to rage (walking
// at two and four times its speed) and back to calm. In rage it walks
// fire_frame steps, then stands stop_frame steps, explodes and burns out for
// after_frame steps before it is calm again. A stun in rage (or while it
// stands to explode) calms it; a stun while it burns out changes nothing. The
// rage count is not reset by a stun: it carries over to the next rage.
class CommonEnemyRagingBear : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyRagingBear>& t);
  enum class AngryState : int { None = 0, Angry = 1, Rage = 2, Bomb = 3, BurnOut = 4 };
  static constexpr int kAttackExplosion = 104031;
  static constexpr int kSoundExplosionStart = 1136;
  static constexpr int kSoundBlast = 1135;
  static constexpr int kClipExplosionStart = 8, kClipBlast = 9, kClipRecover = 10;

  // ---- Designer fields: fixed steps ----
  int fire_frame = 360;                            // walking in rage before the explosion starts
  int stop_frame = 60;                             // standing before the blast
  int after_burnout_frame = 90;                    // the recovering clip starts on this count of the burn-out
  int after_frame = 150;                           // the burn-out's length
  engine::Ref<engine::ParticleSystem> run_effect;  // the dust while angry or raging

  void OnStun() override;
  void initializeCommonEnemy() override;
  void updateMove() override;
  float GetSpeed() const override;
  void updateAnime() override;
  void UpdatePerFrame() override;

  AngryState GetAngryState() const { return angry_state_; }
  int FireCnt() const { return fire_cnt_; }

 private:
  AngryState angry_state_ = AngryState::None;
  int fire_cnt_ = 0;
  bool warned_no_effect_ = false;
};

}  // namespace game
