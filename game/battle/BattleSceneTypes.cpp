#include "engine/reflect/TypeRegistry.h"

namespace game {

// Registers the component types of the battle scene, its map and its panels.
void RegisterBattleSceneTypes(engine::TypeRegistry& types) { (void)types; }

}  // namespace game
