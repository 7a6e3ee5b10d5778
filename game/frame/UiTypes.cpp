#include "engine/reflect/TypeRegistry.h"

namespace game {

// Registers the component types of the dialogs, widgets and screen fitting.
void RegisterUiTypes(engine::TypeRegistry& types) { (void)types; }

}  // namespace game
