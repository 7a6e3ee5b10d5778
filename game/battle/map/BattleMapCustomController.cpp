/*
 * Registers the base script type without fields; derived scripts add theirs.
 */
#include "game/battle/map/BattleMapCustomController.h"

#include "engine/reflect/TypeRegistry.h"

namespace game {

void BattleMapCustomController::Describe(engine::TypeBuilder<BattleMapCustomController>&) {}

}  // namespace game
