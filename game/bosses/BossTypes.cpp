/*
 * Enters fourteen component types in the type registry, each under a string equal to its class
 * name. The include list and the registrations go together, because each Add names the class as a
 * template argument and takes its definition from the header.
 */
#include "game/bosses/BossTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/bosses/CommonEnemyAnnisSnowCristal.h"
#include "game/bosses/CommonEnemyApple.h"
#include "game/bosses/CommonEnemyAppleSpear.h"
#include "game/bosses/CommonEnemyDianaCrystal.h"
#include "game/bosses/CommonEnemyDianaI.h"
#include "game/bosses/CommonEnemyWarpMachine.h"
#include "game/bosses/CommonEnemyWeaponOneStop.h"
#include "game/bosses/CommonMultiPartsEnemyAnnis.h"
#include "game/bosses/CommonMultiPartsEnemyCinnammon.h"
#include "game/bosses/CommonMultiPartsEnemyDianaII.h"
#include "game/bosses/CommonMultiPartsEnemyDummyFennel.h"
#include "game/bosses/CommonMultiPartsEnemyFennel.h"
#include "game/bosses/CommonMultiPartsEnemyGamot.h"
#include "game/bosses/CommonMultiPartsEnemyLotus.h"

namespace game {

void RegisterBossTypes(engine::TypeRegistry& types) {
  // The string is separate from the C++ identifier: renaming a class leaves it as it was, so the
  // two have to be changed together to stay equal.
  types.Add<CommonMultiPartsEnemyGamot>("CommonMultiPartsEnemyGamot");
  types.Add<CommonMultiPartsEnemyAnnis>("CommonMultiPartsEnemyAnnis");
  types.Add<CommonMultiPartsEnemyCinnammon>("CommonMultiPartsEnemyCinnammon");
  types.Add<CommonMultiPartsEnemyDianaII>("CommonMultiPartsEnemyDianaII");
  types.Add<CommonMultiPartsEnemyDummyFennel>("CommonMultiPartsEnemyDummyFennel");
  types.Add<CommonMultiPartsEnemyFennel>("CommonMultiPartsEnemyFennel");
  types.Add<CommonMultiPartsEnemyLotus>("CommonMultiPartsEnemyLotus");
  // Spellings differ between entries, Cristal here and Crystal further down; a lookup by name has
  // to use each exactly as written.
  types.Add<CommonEnemyAnnisSnowCristal>("CommonEnemyAnnisSnowCristal");
  types.Add<CommonEnemyApple>("CommonEnemyApple");
  types.Add<CommonEnemyAppleSpear>("CommonEnemyAppleSpear");
  types.Add<CommonEnemyDianaCrystal>("CommonEnemyDianaCrystal");
  types.Add<CommonEnemyDianaI>("CommonEnemyDianaI");
  types.Add<CommonEnemyWarpMachine>("CommonEnemyWarpMachine");
  types.Add<CommonEnemyWeaponOneStop>("CommonEnemyWeaponOneStop");
}

}  // namespace game
