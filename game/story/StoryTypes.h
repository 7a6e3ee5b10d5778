#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the component types of the story, title and home.
void RegisterStoryTypes(engine::TypeRegistry& types);
}  // namespace game
