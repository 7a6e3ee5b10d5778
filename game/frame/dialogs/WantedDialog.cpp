#include "game/frame/dialogs/WantedDialog.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/icons/MonsterIcon.h"

namespace game {

void WantedDialog::SetCallback(OnFinish on_close, OnFinish on_go) {
  on_finish_close_ = std::move(on_close);
  on_finish_go_ = std::move(on_go);
}

void WantedDialog::SetData(int area_id, int enemy_id) {
  const MasterTables& tables = world().State<MasterTables>();
  const MstEnemy* enemy = tables.Get<MstEnemy>(enemy_id);
  const MstArea* area = tables.Get<MstArea>(area_id);
  const MstWorld* world_row = area ? tables.Get<MstWorld>(area->worldId) : nullptr;
  if (enemy != nullptr) {
    if (engine::Text* t = text_enemy.Get()) t->text = enemy->name;
    if (MonsterIcon* icon = monster_icon.Get()) icon->SetIcon(enemy->mst_id);
  }
  if (world_row != nullptr)
    if (engine::Text* t = text_world.Get()) t->text = world_row->name;
  if (area != nullptr)
    if (engine::Text* t = text_area.Get()) t->text = area->name;
}

void WantedDialog::OnButtonClose() { Close(CloseMode::Close); }

void WantedDialog::OnButtonGo() { Close(CloseMode::Go); }

void WantedDialog::Close(CloseMode mode) {
  if (is_close_) return;
  is_close_ = true;
  close_mode_ = mode;
  StartRoutine(Closing());
}

engine::Routine WantedDialog::Closing() {
  world().State<GlobalData>().IsInfoSpEnemy = true;
  if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwards();
  co_await engine::Seconds(0.5);
  const OnFinish finish = close_mode_ == CloseMode::Go ? on_finish_go_ : on_finish_close_;
  if (finish) finish();
  world().Destroy(&object());
}

void WantedDialog::Describe(engine::TypeBuilder<WantedDialog>& t) {
  t.Field("text_world", &WantedDialog::text_world)
      .Field("text_area", &WantedDialog::text_area)
      .Field("monster_icon", &WantedDialog::monster_icon)
      .Field("text_enemy", &WantedDialog::text_enemy)
      .Field("tween", &WantedDialog::tween)
      .Action("OnButtonClose", &WantedDialog::OnButtonClose)
      .Action("OnButtonGo", &WantedDialog::OnButtonGo);
}

}  // namespace game
