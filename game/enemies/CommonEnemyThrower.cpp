#include "game/enemies/CommonEnemyThrower.h"

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/enemies/EnemyAnimeController.h"

namespace game {

void CommonEnemyThrower::initializeCommonEnemy() {
  throw_state_ = ThrowState::None;
  throw_cnt_ = 0;
  move_count_ = 0;
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyThrower::OnFinishMove() {
  if (throw_state_ == ThrowState::None) ++move_count_;
}

void CommonEnemyThrower::updateMove() {
  switch (throw_state_) {
    case ThrowState::None:
      if (move_count_ < move_to_throw)
        CommonEnemy::updateMove();
      else
        StartThrow();
      return;
    case ThrowState::Prepare:
      if (throw_cnt_ >= wait_throw1)
        ThrowBullet();
      else
        ++throw_cnt_;
      return;
    case ThrowState::Throw:
      if (throw_cnt_ >= wait_throw2)
        EndThrow();
      else
        ++throw_cnt_;
      return;
  }
}

CommonEnemy::Direction CommonEnemyThrower::GetDirectionToTsukaima() const {
  const BattleTsukaimaObject* t = target_tsukaima_.Get();
  if (t == nullptr) return Direction::NONE;
  if (t->tileX < tileX) return Direction::LEFT;
  if (t->tileX > tileX) return Direction::RIGHT;
  if (t->tileY < tileY) return Direction::DOWN;
  if (t->tileY > tileY) return Direction::UP;
  return Direction::NONE;
}

BattleTsukaimaObject* CommonEnemyThrower::TargetTsukaima() const { return target_tsukaima_.Get(); }

void CommonEnemyThrower::StartThrow() {
  BattleTsukaimaObject* t = BattleServices::RandomFamiliar(world());
  target_tsukaima_ = engine::Ref<BattleTsukaimaObject>(t);
  if (t == nullptr || (std::abs(t->tileX - tileX) <= 1 && std::abs(t->tileY - tileY) <= 1)) {
    throw_state_ = ThrowState::None;
    throw_cnt_ = 0;
    move_count_ = 0;
    updateAnime();
    return;
  }
  enemy_kind::PlayDirectionClip(anime_controller.Get(), GetDirectionToTsukaima(), kWindUpClips, true);
  throw_state_ = ThrowState::Prepare;
  throw_cnt_ = 0;
}

void CommonEnemyThrower::ThrowBullet() {
  const Direction dir = GetDirectionToTsukaima();
  enemy_kind::PlayDirectionClip(anime_controller.Get(), dir, ThrowClips(), true);
  PlayBattleSE(world(), kSoundThrow);
  const engine::Vec3 from = GetPosition();
  if (BulletManager* manager = BulletManager::Instance(world())) {
    engine::Ref<CommonEnemyThrower> self(this);
    manager->CreateForBullet(
        MissileId(), from.x, from.y, 0, this, nullptr, 0, [self, dir, from](BulletObject* missile) {
          CommonEnemyThrower* e = self.Get();
          if (e == nullptr || missile == nullptr || e->state != EnemyObjectState::CONTROLABLE) return;
          e->AimMissile(*missile, dir, from);
        });
  }
  throw_state_ = ThrowState::Throw;
  throw_cnt_ = 0;
}

void CommonEnemyThrower::EndThrow() {
  move_count_ = 0;
  throw_state_ = ThrowState::None;
  throw_cnt_ = 0;
  updateAnime();
}

void CommonEnemyThrower::Describe(engine::TypeBuilder<CommonEnemyThrower>& t) {
  using T = CommonEnemyThrower;
  t.Base<CommonEnemy>()
      .Field("move_to_throw", &T::move_to_throw)
      .Field("wait_throw1", &T::wait_throw1)
      .Field("wait_throw2", &T::wait_throw2)
      .Field("bullet_speed", &T::bullet_speed);
}

}  // namespace game
