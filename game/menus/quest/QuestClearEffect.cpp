/*
 * Fills the banner's text once, at start, from the master row of the quest id held in
 * SelectedQuestID; the quest menu writes that id when a quest is tapped, so it must be set before
 * Start runs.
 */
#include "game/menus/quest/QuestClearEffect.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"

namespace game {

void QuestClearEffect::Start() {
  const MstQuest* row =
      world().State<MasterTables>().Get<MstQuest>(MenuGameData::Instance(world()).SelectedQuestID);
  if (row == nullptr) return;
  if (engine::Text* t = world_name.Get()) t->text = row->name;
}

void QuestClearEffect::Describe(engine::TypeBuilder<QuestClearEffect>& t) {
  t.Field("world_name", &QuestClearEffect::world_name);
}

}  // namespace game
