#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
class TypeRegistry;
}  // namespace engine

namespace game {

// Registers every component type of the game.
void RegisterGameTypes(engine::TypeRegistry& types);

// Prepares a World for the game: settings from the resource root's
// "settings.json", then the user's settings file in the persistent data
// directory when there is one, then the "key=value" overrides; and every
// component type. Returns false (logged) when a settings source is broken.
[[nodiscard]] bool SetupGameWorld(engine::World& world, const std::vector<std::string>& overrides);

}  // namespace game
