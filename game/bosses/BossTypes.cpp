#include "game/bosses/BossTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/bosses/CommonMultiPartsEnemyCinnammon.h"
#include "game/bosses/CommonMultiPartsEnemyGamot.h"

namespace game {

void RegisterBossTypes(engine::TypeRegistry& types) {
  types.Add<CommonMultiPartsEnemyGamot>("CommonMultiPartsEnemyGamot");
  types.Add<CommonMultiPartsEnemyCinnammon>("CommonMultiPartsEnemyCinnammon");
}

}  // namespace game
