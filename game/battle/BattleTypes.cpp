#include "engine/reflect/TypeRegistry.h"

namespace game {

// Registers the component types of the battle.
void RegisterBattleTypes(engine::TypeRegistry& types) { (void)types; }

}  // namespace game
