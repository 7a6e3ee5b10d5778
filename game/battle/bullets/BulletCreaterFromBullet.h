#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/BulletCreater.h"

namespace game {

class BulletObject;

// The fan emitter carried by a bullet template: its bullets' author is the
// author of the bullet that carries it (none while that bullet has none).
//
// Template field: "bullet" (the carrying bullet), besides the fan's own.
class BulletCreaterFromBullet : public BulletCreater {
 public:
  static void Describe(engine::TypeBuilder<BulletCreaterFromBullet>& t);

  engine::Ref<BulletObject> bullet;

  BattleCharObject* GetBattleChara() const override;
};

}  // namespace game
