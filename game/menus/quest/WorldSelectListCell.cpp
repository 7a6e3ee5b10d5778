/*
 * Shows one world in a list cell and remembers whether it is open or can be opened. The controller
 * calls SetData on each bind and once more after an unlock. On a tap, OnClick hands over the cell,
 * and the controller decides from IsOpen and IsOpenable whether to enter the world or unlock it.
 */
#include "game/menus/quest/WorldSelectListCell.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/frame/icons/WorldBannerIcon.h"
#include "game/menus/quest/SelectCellMarks.h"
#include "game/menus/quest/WorldSelectContorller.h"

namespace game {

void WorldSelectListCell::SetData(const MstWorld& world_row) {
  engine::World& w = world();
  world_data_ = world_row;
  if (engine::Text* t = world_name.Get()) t->text = world_row.name;
  // Both answers are stored, not asked again on a tap, so after PlayerQuestManager::OpenWorld the
  // cell keeps the old state until SetData runs again.
  is_open_ = PlayerQuestManager::GetIsOpenWorld(w, world_row.mst_id);
  is_openable_ = PlayerQuestManager::GetIsOpenableWorld(w, world_row.mst_id);
  if (engine::SceneObject* o = lock_root.Get()) o->SetActive(!is_open_);
  if (engine::SceneObject* o = unlockable_effect.Get()) o->SetActive(is_openable_);
  // A locked world with its key held gives open false and openable true: lock and shine show and
  // the button works. With both false the lock shows alone and the button is dead.
  if (engine::Button* b = button.Get()) b->SetInteractable(is_open_ || is_openable_);
  if (WorldBannerIcon* i = icon.Get()) i->SetIcon(world_row.mst_id);
  select_cell::ShowMarks(w, complete, clear, sp_enemy_root, sp_enemy_icon,
                         PlayerQuestManager::GetIsCompleteWorld(w, world_row.mst_id),
                         PlayerQuestManager::GetIsClearWorld(w, world_row.mst_id),
                         SpEnemyManager::IsSpEnemyWorld(w, world_row.mst_id));
}

void WorldSelectListCell::OnClick() {
  if (WorldSelectContorller* c = select_cell::ControllerAbove(object())) c->OnWorldSelect(*this);
}

void WorldSelectListCell::Describe(engine::TypeBuilder<WorldSelectListCell>& t) {
  using C = WorldSelectListCell;
  t.Field("world_name", &C::world_name)
      .Field("lock_root", &C::lock_root)
      .Field("unlockable_effect", &C::unlockable_effect)
      .Field("button", &C::button)
      .Field("banner_root", &C::banner_root)
      .Field("clear", &C::clear)
      .Field("complete", &C::complete)
      .Field("icon", &C::icon)
      .Field("sp_enemy_root", &C::sp_enemy_root)
      .Field("sp_enemy_icon", &C::sp_enemy_icon)
      .Action("OnClick", &C::OnClick);
}

}  // namespace game
