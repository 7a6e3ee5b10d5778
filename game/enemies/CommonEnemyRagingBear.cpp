/*
 * Runs one anger state machine that the walker's hooks share: OnStun moves it between calm, angry
 * and rage, while updateMove carries rage through Bomb and BurnOut back to calm by counting steps
 * in fire_cnt_. GetSpeed and updateAnime only read angry_state_, so a change of state is followed
 * by updateAnime where a walking clip must appear. The explosion itself is a bullet queued on
 * leaving Bomb.
 */
#include "game/enemies/CommonEnemyRagingBear.h"

#include "engine/draw/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

// Leaves fire_cnt_ alone: a bear stunned at count 200 of a 360-step rage has 160 walking steps
// left when it next rages.
void CommonEnemyRagingBear::OnStun() {
  switch (angry_state_) {
    case AngryState::None:
      angry_state_ = AngryState::Angry;
      break;
    case AngryState::Angry:
      angry_state_ = AngryState::Rage;
      break;
    case AngryState::Rage:
    case AngryState::Bomb:
      angry_state_ = AngryState::None;
      break;
    case AngryState::BurnOut:
      return;
  }
  updateAnime();
}

void CommonEnemyRagingBear::initializeCommonEnemy() {
  CommonEnemy::initializeCommonEnemy();
  fire_cnt_ = 0;
  angry_state_ = AngryState::None;
}

void CommonEnemyRagingBear::updateMove() {
  EnemyAnimeController* anime = anime_controller.Get();
  switch (angry_state_) {
    case AngryState::None:
    case AngryState::Angry:
      CommonEnemy::updateMove();
      return;
    case AngryState::Rage:
      // The test comes before the count goes up, so with 360 the counts 0 to 359 walk and the next
      // call starts the explosion.
      if (fire_cnt_ >= fire_frame) {
        if (anime != nullptr) anime->PlayOther(kClipExplosionStart, true);
        angry_state_ = AngryState::Bomb;
        PlayBattleSE(world(), kSoundExplosionStart);
        // One counter times Rage, Bomb and BurnOut in turn, so each timed switch must zero it or
        // the next stage would be cut short.
        fire_cnt_ = 0;
        return;
      }
      ++fire_cnt_;
      CommonEnemy::updateMove();
      return;
    case AngryState::Bomb:
      if (fire_cnt_ >= stop_frame) {
        if (anime != nullptr) anime->PlayOther(kClipBlast, true);
        fire_cnt_ = 0;
        angry_state_ = AngryState::BurnOut;
        enemy_kind::QueueBullet(world(), kAttackExplosion, x, y, 0, this, nullptr);
        PlayBattleSE(world(), kSoundBlast);
        return;
      }
      ++fire_cnt_;
      return;
    case AngryState::BurnOut:
      // Equality plays the clip once, as the count passes each value once; with the defaults it
      // starts at 90, leaving 60 steps before calm at 150.
      if (fire_cnt_ == after_burnout_frame && anime != nullptr) anime->PlayOther(kClipRecover, true);
      if (fire_cnt_ >= after_frame) {
        fire_cnt_ = 0;
        angry_state_ = AngryState::None;
        // Needs the state set first, since updateAnime does nothing in BurnOut and the recover
        // clip would stay.
        updateAnime();
        return;
      }
      ++fire_cnt_;
      return;
  }
}

float CommonEnemyRagingBear::GetSpeed() const {
  switch (angry_state_) {
    case AngryState::None:
      return CommonEnemy::GetSpeed();
    case AngryState::Angry:
      return CommonEnemy::GetSpeed() * 2.0f;
    case AngryState::Rage:
      return CommonEnemy::GetSpeed() * 4.0f;
    case AngryState::Bomb:
    case AngryState::BurnOut:
      return 0.0f;
  }
  return 0.0f;
}

void CommonEnemyRagingBear::updateAnime() {
  switch (angry_state_) {
    case AngryState::None:
      CommonEnemy::updateAnime();
      return;
    case AngryState::Angry:
      enemy_kind::PlayDirectionClip(anime_controller.Get(), dir_, {1, 0, 2, 3}, false);
      return;
    case AngryState::Rage:
      enemy_kind::PlayDirectionClip(anime_controller.Get(), dir_, {5, 4, 6, 7}, false);
      return;
    case AngryState::Bomb:
    case AngryState::BurnOut:
      return;  // the explosion's own clips play on
  }
}

void CommonEnemyRagingBear::UpdatePerFrame() {
  CommonEnemy::UpdatePerFrame();
  const bool angry = angry_state_ == AngryState::Angry || angry_state_ == AngryState::Rage;
  enemy_kind::SetRunEffect(*this, run_effect.Get(), angry && state != EnemyObjectState::STUN && !isParalyze,
                           warned_no_effect_);
}

void CommonEnemyRagingBear::Describe(engine::TypeBuilder<CommonEnemyRagingBear>& t) {
  using T = CommonEnemyRagingBear;
  t.Base<CommonEnemy>()
      .Field("fire_frame", &T::fire_frame)
      .Field("stop_frame", &T::stop_frame)
      .Field("after_burnout_frame", &T::after_burnout_frame)
      .Field("after_frame", &T::after_frame)
      .Field("run_effect", &T::run_effect);
}

}  // namespace game
