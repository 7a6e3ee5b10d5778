#pragma once
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemyThrower.h"

namespace game {

// The skeleton: a thrower of bones that fly straight at bullet_speed toward
// where the familiar stands when the bone is made, turning their picture
// kBoneTurn degrees a step.
class CommonEnemySkeleton : public CommonEnemyThrower {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemySkeleton>& t);
  static constexpr int kAttackBone = 105031;
  static constexpr float kBoneTurn = 2.0f;

 protected:
  int MissileId() const override { return kAttackBone; }
  enemy_kind::DirectionClips ThrowClips() const override { return {5, 4, 6, 7}; }
  void AimMissile(BulletObject& missile, Direction dir, engine::Vec3 from) override;
};

}  // namespace game
