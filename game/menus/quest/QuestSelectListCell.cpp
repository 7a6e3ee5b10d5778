#include "game/menus/quest/QuestSelectListCell.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/frame/icons/QuestBannerIcon.h"
#include "game/menus/quest/WorldSelectContorller.h"

namespace game {

void QuestSelectListCell::SetData(const MstQuest& quest) {
  engine::World& w = world();
  quest_data_ = quest;
  if (engine::Text* t = quest_name.Get()) t->text = quest.name;
  const bool cleared = PlayerQuestManager::GetIsClearQuest(w, quest.mst_id);
  if (engine::Button* b = button.Get())
    b->SetInteractable(quest.requireQuest == 0 || PlayerQuestManager::GetIsClearQuest(w, quest.requireQuest));
  const bool completed = PlayerQuestManager::GetIsCompleteQuest(w, quest.mst_id);
  if (engine::SceneObject* o = complete.Get()) o->SetActive(completed);
  if (engine::SceneObject* o = clear.Get()) o->SetActive(!completed && cleared);
  if (QuestBannerIcon* i = icon.Get()) i->SetIcon(quest.mst_id);
  const bool sp = SpEnemyManager::IsSpEnemyQuest(w, quest.mst_id);
  if (engine::SceneObject* o = sp_enemy_root.Get()) o->SetActive(sp);
  if (sp)
    if (MonsterIcon* m = sp_enemy_icon.Get())
      m->SetIcon(w.State<GlobalData>().SaveData.spEnemyLotData.enemyID);
}

void QuestSelectListCell::OnClick() {
  for (engine::SceneObject* o = object().parent(); o != nullptr; o = o->parent())
    if (WorldSelectContorller* c = o->GetComponent<WorldSelectContorller>()) return c->OnQuestSelect(*this);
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
