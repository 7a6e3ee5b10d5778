/*
 * Holds the display rules and the parent search that quest cells and world cells share. The cells
 * work out the completed, cleared and special enemy flags themselves and pass them in with their
 * widgets; nothing is kept between calls.
 */
#include "game/menus/quest/SelectCellMarks.h"

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/menus/quest/WorldSelectContorller.h"

namespace game::select_cell {

void ShowMarks(engine::World& world, const engine::Ref<engine::SceneObject>& complete,
               const engine::Ref<engine::SceneObject>& clear, const engine::Ref<engine::SceneObject>& sp_root,
               const engine::Ref<MonsterIcon>& sp_icon, bool completed, bool cleared, bool sp) {
  if (engine::SceneObject* o = complete.Get()) o->SetActive(completed);
  // Completed wins: with both flags true only the completed mark shows, so the two marks never
  // appear together.
  if (engine::SceneObject* o = clear.Get()) o->SetActive(!completed && cleared);
  if (engine::SceneObject* o = sp_root.Get()) o->SetActive(sp);
  // Without a special enemy the old icon stays set under the hidden root.
  if (sp)
    if (MonsterIcon* m = sp_icon.Get()) m->SetIcon(world.State<GlobalData>().SaveData.spEnemyLotData.enemyID);
}

WorldSelectContorller* ControllerAbove(const engine::SceneObject& cell) {
  for (engine::SceneObject* o = cell.parent(); o != nullptr; o = o->parent())
    if (WorldSelectContorller* c = o->GetComponent<WorldSelectContorller>()) return c;
  return nullptr;
}

}  // namespace game::select_cell
