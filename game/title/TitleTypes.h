#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterTitleTypes(engine::TypeRegistry& types);

}  // namespace game
