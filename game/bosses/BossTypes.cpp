#include "game/bosses/BossTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/bosses/CommonEnemyAnnisSnowCristal.h"
#include "game/bosses/CommonEnemyAppleSpear.h"
#include "game/bosses/CommonEnemyWarpMachine.h"
#include "game/bosses/CommonEnemyWeaponOneStop.h"
#include "game/bosses/CommonMultiPartsEnemyCinnammon.h"
#include "game/bosses/CommonMultiPartsEnemyDummyFennel.h"
#include "game/bosses/CommonMultiPartsEnemyGamot.h"
#include "game/bosses/CommonMultiPartsEnemyLotus.h"

namespace game {

void RegisterBossTypes(engine::TypeRegistry& types) {
  types.Add<CommonMultiPartsEnemyGamot>("CommonMultiPartsEnemyGamot");
  types.Add<CommonMultiPartsEnemyCinnammon>("CommonMultiPartsEnemyCinnammon");
  types.Add<CommonMultiPartsEnemyDummyFennel>("CommonMultiPartsEnemyDummyFennel");
  types.Add<CommonMultiPartsEnemyLotus>("CommonMultiPartsEnemyLotus");
  types.Add<CommonEnemyAnnisSnowCristal>("CommonEnemyAnnisSnowCristal");
  types.Add<CommonEnemyAppleSpear>("CommonEnemyAppleSpear");
  types.Add<CommonEnemyWarpMachine>("CommonEnemyWarpMachine");
  types.Add<CommonEnemyWeaponOneStop>("CommonEnemyWeaponOneStop");
}

}  // namespace game
