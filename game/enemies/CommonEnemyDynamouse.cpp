/*
 * Adds a fuse to the base walker: OnDamage moves fire_state_ from None to Fire, and updateMove
 * then counts it through Stop to Bomb. The base move keeps running in the first three states, and
 * GetSpeed, DoAttack and updateAnime change its behaviour by reading the state. Nothing but
 * initializeCommonEnemy puts a lit fuse out.
 */
#include "game/enemies/CommonEnemyDynamouse.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyDynamouse::OnDamage(BulletObject* bullet) {
  // Requiring None means that a further fire hit neither restarts the count nor picks a new
  // target. Any bullet, null included, still reaches the base reaction below.
  if (bullet != nullptr && fire_state_ == FireState::None && bullet->MstBullet() != nullptr &&
      bullet->MstBullet()->type == ElementType::Fire) {
    fire_state_ = FireState::Fire;
    fire_cnt_ = 0;
    updateAnime();
    // Only a familiar that exists becomes the target; without one the mouse runs on as it was.
    if (BattleTsukaimaObject* t = BattleServices::RandomFamiliar(world())) {
      found_ = true;
      target_ = engine::Ref<BattleTsukaimaObject>(t);
    }
    PlayBattleSE(world(), kSoundFuse);
  }
  CommonEnemy::OnDamage(bullet);
}

void CommonEnemyDynamouse::initializeCommonEnemy() {
  fire_state_ = FireState::None;
  fire_cnt_ = 0;
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyDynamouse::updateMove() {
  switch (fire_state_) {
    case FireState::None:
      CommonEnemy::updateMove();
      return;
    case FireState::Fire:
      if (fire_cnt_ >= fire_frame) {
        fire_state_ = FireState::Stop;
        fire_cnt_ = 0;
        return;
      }
      ++fire_cnt_;
      CommonEnemy::updateMove();
      return;
    case FireState::Stop:
      if (fire_cnt_ >= stop_frame) {
        // Bomb is set before Dead, so code that asks for the state during the death finds the
        // blast already spent. With the default lengths this is call 181 + 61 = 242 of updateMove
        // after the fuse is lit.
        fire_state_ = FireState::Bomb;
        fire_cnt_ = 0;
        enemy_kind::QueueBullet(world(), kAttackBlast, x, y, 0, this, nullptr);
        // Dead closes the gauge itself; it is told of the death once.
        Dead();
        PlayBattleSE(world(), kSoundBlast);
        return;
      }
      ++fire_cnt_;
      // The base step still runs while standing; it is the speed of 0 from GetSpeed that holds the
      // mouse in place.
      CommonEnemy::updateMove();
      return;
    case FireState::Bomb:
      return;
  }
}

void CommonEnemyDynamouse::DoAttack() {
  if (fire_state_ == FireState::None) CommonEnemy::DoAttack();
}

float CommonEnemyDynamouse::GetSpeed() const {
  switch (fire_state_) {
    case FireState::None:
      return CommonEnemy::GetSpeed();
    case FireState::Fire:
      return CommonEnemy::GetSpeed() * 3.0f;
    case FireState::Stop:
    case FireState::Bomb:
      return 0.0f;
  }
  return 0.0f;
}

void CommonEnemyDynamouse::updateAnime() {
  if (fire_state_ == FireState::None) {
    CommonEnemy::updateAnime();
    return;
  }
  enemy_kind::PlayDirectionClip(anime_controller.Get(), dir_, {1, 0, 2, 3}, false);
}

void CommonEnemyDynamouse::Describe(engine::TypeBuilder<CommonEnemyDynamouse>& t) {
  using T = CommonEnemyDynamouse;
  t.Base<CommonEnemy>().Field("fire_frame", &T::fire_frame).Field("stop_frame", &T::stop_frame);
}

}  // namespace game
