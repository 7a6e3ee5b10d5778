#include "game/battle/fighters/UniqueIDDefine.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/core/World.h"

namespace game {

UniqueIDDefine* UniqueIDDefine::Instance(engine::World& world) { return world.Service<UniqueIDDefine>(); }
void UniqueIDDefine::Awake() { world().SetService<UniqueIDDefine>(this); }
void UniqueIDDefine::OnDestroy() { world().ClearService<UniqueIDDefine>(this); }

void UniqueIDDefine::Describe(engine::TypeBuilder<UniqueIDDefine>& t) {
  t.Field("sword", &UniqueIDDefine::sword);
}

}  // namespace game
