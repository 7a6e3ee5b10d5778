#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterTutorialTypes(engine::TypeRegistry& types);

}  // namespace game
