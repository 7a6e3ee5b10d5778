#include "game/menus/areamap/WorldClearEffect.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"

namespace game {

void WorldClearEffect::Start() {
  const MstWorld* row =
      world().State<MasterTables>().Get<MstWorld>(MenuGameData::Instance(world()).SelectedWorldID);
  if (row == nullptr) return;
  if (engine::Text* t = world_name.Get()) t->text = row->name;
}

void WorldClearEffect::Describe(engine::TypeBuilder<WorldClearEffect>& t) {
  t.Field("world_name", &WorldClearEffect::world_name);
}

}  // namespace game
