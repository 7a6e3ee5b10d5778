#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the component types of the battle: the scene and its panels, the map, fighters and buffs,
// bullets, the familiar, controls, pickups, skill presentation, effects and the result.
void RegisterBattleTypes(engine::TypeRegistry& types);
}  // namespace game
