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
// With read_tables_ahead the built-in master tables begin to be read on other
// threads once the settings are in, while the types are registered, for the
// initial scene's load of them to take (MasterAccess::ReadBuiltInTablesAhead).
[[nodiscard]] bool SetupGameWorld(engine::World& world, const std::vector<std::string>& overrides,
                                  bool read_tables_ahead = false);

}  // namespace game
