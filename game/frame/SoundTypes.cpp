#include "engine/reflect/TypeRegistry.h"

namespace game {

// Registers the component types of the sound, display-object factory and icons.
void RegisterSoundTypes(engine::TypeRegistry& types) { (void)types; }

}  // namespace game
