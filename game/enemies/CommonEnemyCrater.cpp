/*
 * Runs a four-state timer in updateMove: fire_cnt_ is tested against the current state's length,
 * and the call that finds it reached changes the state, clears the count and returns before the
 * increment. The base move is never called from here. A null anime controller costs only the
 * clips; the sounds and the attack still go out.
 */
#include "game/enemies/CommonEnemyCrater.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyCrater::initializeCommonEnemy() {
  fire_state_ = FireState::None;
  fire_cnt_ = 0;
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyCrater::updateMove() {
  EnemyAnimeController* anime = anime_controller.Get();
  switch (fire_state_) {
    case FireState::None:
      if (fire_cnt_ < wait_frame) break;
      fire_state_ = FireState::Prepare1;
      if (anime != nullptr) anime->PlayOther(kClipPrepare1, true);
      fire_cnt_ = 0;
      PlayBattleSE(world(), kSoundPrepare1);
      return;
    case FireState::Prepare1:
      if (fire_cnt_ < prepare_frame1) break;
      fire_state_ = FireState::Prepare2;
      if (anime != nullptr) anime->PlayOther(kClipPrepare2, true);
      fire_cnt_ = 0;
      PlayBattleSE(world(), kSoundPrepare2);
      return;
    case FireState::Prepare2:
      if (fire_cnt_ < prepare_frame2) break;
      fire_state_ = FireState::Active;
      // Queued once, on entry to Active, not on each active step. With the default lengths this is
      // call 211 + 91 + 61 = 363 of a cycle, and the whole cycle takes 484 calls.
      enemy_kind::QueueBullet(world(), kAttackEruption, x, y, 0, this, nullptr);
      fire_cnt_ = 0;
      PlayBattleSE(world(), kSoundEruption);
      return;
    case FireState::Active:
      if (fire_cnt_ < active_frame) break;
      fire_state_ = FireState::None;
      if (anime != nullptr) anime->PlayFront(true);
      fire_cnt_ = 0;
      return;
  }
  ++fire_cnt_;
}

void CommonEnemyCrater::Describe(engine::TypeBuilder<CommonEnemyCrater>& t) {
  using T = CommonEnemyCrater;
  t.Base<CommonEnemy>()
      .Field("wait_frame", &T::wait_frame)
      .Field("prepare_frame1", &T::prepare_frame1)
      .Field("prepare_frame2", &T::prepare_frame2)
      .Field("active_frame", &T::active_frame);
}

}  // namespace game
