#include "engine/reflect/TypeRegistry.h"
#include "game/menus/Scene_ToEnding.h"

namespace game {

// Registers the component types of the game data and progress (and the
// ending relay, whose kept selection lives with the shared state).
void RegisterDataTypes(engine::TypeRegistry& types) { types.Register<Scene_ToEnding>("Scene_ToEnding"); }

}  // namespace game
