/*
 * Turns one quest row into the look of a list cell and passes taps upward. The menu's controller
 * calls SetData whenever the recycling list binds the cell, so one cell shows different quests
 * over time and each call must set every widget anew. OnClick then hands over the cell itself, and
 * the controller reads the quest back through QuestData.
 */
#include "game/menus/quest/QuestSelectListCell.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/frame/icons/QuestBannerIcon.h"
#include "game/menus/quest/SelectCellMarks.h"
#include "game/menus/quest/WorldSelectContorller.h"

namespace game {

void QuestSelectListCell::SetData(const MstQuest& quest) {
  engine::World& w = world();
  quest_data_ = quest;
  if (engine::Text* t = quest_name.Get()) t->text = quest.name;
  const bool cleared = PlayerQuestManager::GetIsClearQuest(w, quest.mst_id);
  // A requireQuest of 0 means no condition. With requireQuest 12 the button stays dead until quest
  // 12 is cleared, whatever the state of this quest.
  if (engine::Button* b = button.Get())
    b->SetInteractable(quest.requireQuest == 0 || PlayerQuestManager::GetIsClearQuest(w, quest.requireQuest));
  if (QuestBannerIcon* i = icon.Get()) i->SetIcon(quest.mst_id);
  select_cell::ShowMarks(w, complete, clear, sp_enemy_root, sp_enemy_icon,
                         PlayerQuestManager::GetIsCompleteQuest(w, quest.mst_id), cleared,
                         SpEnemyManager::IsSpEnemyQuest(w, quest.mst_id));
}

void QuestSelectListCell::OnClick() {
  if (WorldSelectContorller* c = select_cell::ControllerAbove(object())) c->OnQuestSelect(*this);
}

void QuestSelectListCell::Describe(engine::TypeBuilder<QuestSelectListCell>& t) {
  using C = QuestSelectListCell;
  t.Field("quest_name", &C::quest_name)
      .Field("button", &C::button)
      .Field("clear", &C::clear)
      .Field("complete", &C::complete)
      .Field("icon", &C::icon)
      .Field("sp_enemy_root", &C::sp_enemy_root)
      .Field("sp_enemy_icon", &C::sp_enemy_icon)
      .Action("OnClick", &C::OnClick);
}

}  // namespace game
