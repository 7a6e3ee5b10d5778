#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the component types of the shop scene.
void RegisterShopTypes(engine::TypeRegistry& types);
}  // namespace game
