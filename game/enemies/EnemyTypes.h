#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the component types of the enemies.
void RegisterEnemyTypes(engine::TypeRegistry& types);
}  // namespace game
