#include "engine/reflect/TypeRegistry.h"
#include "game/frame/AttributionInitializer.h"

namespace game {

// Registers the component types of the progress rules and their analytics:
// the attribution starter of the initial scene (the progress managers
// themselves are static and have no component).
void RegisterProgressTypes(engine::TypeRegistry& types) {
  types.Register<AttributionInitializer>("AttributionInitializer")
      .Field("callback_object_name", &AttributionInitializer::callback_object_name);
}

}  // namespace game
