/*
 * Gives each thrown bone its course once, when it is made: an angle from the throw point to the
 * target, then its speed and spin.
 */
#include "game/enemies/CommonEnemySkeleton.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"

namespace game {

void CommonEnemySkeleton::AimMissile(BulletObject& missile, Direction, engine::Vec3 from) {
  auto* bone = dynamic_cast<CommonBullet*>(&missile);
  if (bone == nullptr) return;
  // With no target the bone keeps the angle it was made with, but still gets its speed and turn.
  if (const BattleTsukaimaObject* t = target_tsukaima_.Get()) {
    const engine::Vec3 to = t->GetPosition();
    bone->SetFirstDegree(enemy_kind::DegreeTo(from.x, from.y, to.x, to.y));
  }
  bone->SetFirstSpeed(bullet_speed);
  bone->SetAddRotate(kBoneTurn);
}

void CommonEnemySkeleton::Describe(engine::TypeBuilder<CommonEnemySkeleton>& t) {
  t.Base<CommonEnemyThrower>();
}

}  // namespace game
