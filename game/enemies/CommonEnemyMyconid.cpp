/*
 * On death it queues one spore bullet at its position with its sound before the base class's death
 * handling runs; otherwise it is a plain walker.
 */
#include "game/enemies/CommonEnemyMyconid.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyMyconid::OnDead() {
  const engine::Vec3 p = GetPosition();
  enemy_kind::QueueBullet(world(), kAttackSpores, p.x, p.y, 0, this, nullptr);
  PlayBattleSE(world(), kSoundSpores);
  CommonEnemy::OnDead();
}

void CommonEnemyMyconid::Describe(engine::TypeBuilder<CommonEnemyMyconid>& t) { t.Base<CommonEnemy>(); }

}  // namespace game
