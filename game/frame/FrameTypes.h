#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the component types of the application frame.
void RegisterFrameTypes(engine::TypeRegistry& types);
}  // namespace game
