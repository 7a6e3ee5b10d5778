#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the component types of the application frame: scene flow and shared services, sound, display
// objects and icons, dialogs, widgets, screen fitting, the attribution starter.
void RegisterFrameTypes(engine::TypeRegistry& types);
}  // namespace game
