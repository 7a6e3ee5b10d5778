#include "engine/reflect/TypeRegistry.h"

namespace game {

// Registers the component types of the game data and progress.
void RegisterDataTypes(engine::TypeRegistry& types) { (void)types; }

}  // namespace game
