#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the component types of the area bosses.
void RegisterBossTypes(engine::TypeRegistry& types);
}  // namespace game
