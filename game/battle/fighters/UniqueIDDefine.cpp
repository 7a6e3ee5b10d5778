#include "game/battle/fighters/UniqueIDDefine.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void UniqueIDDefine::Describe(engine::TypeBuilder<UniqueIDDefine>& t) {
  t.Field("sword", &UniqueIDDefine::sword);
}

}  // namespace game
