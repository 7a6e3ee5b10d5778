#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the component types of the home menu, its present box and its
// settings window.
void RegisterHomeTypes(engine::TypeRegistry& types);
}  // namespace game
