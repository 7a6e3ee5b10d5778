/*
 * Changes only whom the fan's bullets belong to: the author is looked up again for each volley, so
 * a reused carrier passes on its current one.
 */
#include "game/battle/bullets/BulletCreaterFromBullet.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletObject.h"

namespace game {

BattleCharObject* BulletCreaterFromBullet::GetBattleChara() const {
  const BulletObject* carrier = bullet.Get();
  return carrier != nullptr ? carrier->Author() : nullptr;
}

void BulletCreaterFromBullet::Describe(engine::TypeBuilder<BulletCreaterFromBullet>& t) {
  t.Base<BulletCreater>().Field("bullet", &BulletCreaterFromBullet::bullet);
}

}  // namespace game
