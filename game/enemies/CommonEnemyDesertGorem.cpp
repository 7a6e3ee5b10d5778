/*
 * Holds one latch, is_broken_, which OnStun sets once and initializeCommonEnemy clears; GetSpeed
 * and updateAnime read it to choose between the base behaviour and the broken one.
 */
#include "game/enemies/CommonEnemyDesertGorem.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyDesertGorem::OnStun() {
  if (is_broken_) return;
  const engine::Vec3 p = GetPosition();
  enemy_kind::QueueBullet(world(), kAttackShellBurst, p.x, p.y, 0, this, nullptr);
  PlayBattleSE(world(), kSoundShellBurst);
  is_broken_ = true;
}

void CommonEnemyDesertGorem::OnStunEnd() {
  // OnStun plays no clip itself, so the broken clips are asked for here, again after each later
  // stun because the flag stays set.
  if (is_broken_) updateAnime();
}

void CommonEnemyDesertGorem::initializeCommonEnemy() {
  is_broken_ = false;
  CommonEnemy::initializeCommonEnemy();
}

float CommonEnemyDesertGorem::GetSpeed() const {
  const float v = CommonEnemy::GetSpeed();
  // Scaled on each call and never stored, so the factor cannot build up: a base speed of 2 gives
  // 10 at the default 5.
  return is_broken_ ? v * speed_up : v;
}

void CommonEnemyDesertGorem::updateAnime() {
  if (!is_broken_) {
    CommonEnemy::updateAnime();
    return;
  }
  enemy_kind::PlayDirectionClip(anime_controller.Get(), dir_, {1, 0, 2, 3}, false);
}

void CommonEnemyDesertGorem::Describe(engine::TypeBuilder<CommonEnemyDesertGorem>& t) {
  t.Base<CommonEnemy>().Field("speed_up", &CommonEnemyDesertGorem::speed_up);
}

}  // namespace game
