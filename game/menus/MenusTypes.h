#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the component types of the menus and their relay scenes.
void RegisterMenusTypes(engine::TypeRegistry& types);
}  // namespace game
