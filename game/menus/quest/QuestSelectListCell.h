#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/MstQuestRecords.h"

namespace game {

class MonsterIcon;
class QuestBannerIcon;

// One row of the quest list: the quest's name and banner, its Clear or
// Complete mark and the waiting special enemy's icon. Its button is
// tappable once the required quest is cleared.
class QuestSelectListCell : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<QuestSelectListCell>& t);

  engine::Ref<engine::Text> quest_name;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::SceneObject> clear;
  engine::Ref<engine::SceneObject> complete;
  engine::Ref<QuestBannerIcon> icon;
  engine::Ref<engine::SceneObject> sp_enemy_root;
  engine::Ref<MonsterIcon> sp_enemy_icon;

  void SetData(const MstQuest& quest);
  const MstQuest& QuestData() const { return quest_data_; }
  // Bound to the button: hands the cell to the menu's controller above it.
  void OnClick();

 private:
  MstQuest quest_data_;
};

}  // namespace game
