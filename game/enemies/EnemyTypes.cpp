#include "engine/reflect/TypeRegistry.h"

namespace game {

// Registers the component types of the enemies.
void RegisterEnemyTypes(engine::TypeRegistry& types) { (void)types; }

}  // namespace game
