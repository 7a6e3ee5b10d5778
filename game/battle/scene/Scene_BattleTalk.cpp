#include <string>

#include "engine/core/World.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/PrefabFactory.h"
#include "game/story/BattleTalkController.h"

namespace game {

bool Scene_Battle::MatchCustom(const MstBattleTalkGroup& row, BattleTalkTiming timing, int custom_param) {
  return timing != BattleTalkTiming::Custom || row.timingCustomParam == custom_param;
}

void Scene_Battle::FireBattleTalk(BattleTalkTiming timing, int enemy_id, OnBattleTalkFinish on_finish,
                                  int custom_param) {
  const BattleTsukaimaObject* t = CurrentTsukaima();
  const int tsukaima_id = t ? t->GetMstId() : 0;
  const auto& groups = world().State<MasterTables>().Instance<MstBattleTalkGroup>();
  const MstBattleTalkGroup* row = nullptr;
  for (const auto& g : groups.DataList())
    if (g.playTiming == timing && g.tsukaimaID == tsukaima_id && g.enemyID == enemy_id &&
        MatchCustom(g, timing, custom_param)) {
      row = &g;
      break;
    }
  if (row != nullptr && row->referID != 0) row = groups.Get(row->referID);
  if (row == nullptr) {
    if (on_finish) on_finish();
    return;
  }
  // A decided battle keeps its state, and a talk already holding the battle
  // keeps it alone: a second hold would hand the battle back to play when
  // either ends.
  const STATE now = State();
  if (now == STATE::STORY || now == STATE::TIMEUP || now == STATE::CONTINUE || now >= STATE::GAMEOVER) {
    world().log().Info("Scene_Battle: battle talk group " + std::to_string(row->mst_id) + " (enemy " +
                       std::to_string(enemy_id) + ") not played in battle state " +
                       std::to_string(static_cast<int>(now)));
    if (on_finish) on_finish();
    return;
  }
  SetState(STATE::STORY);
  engine::Ref<Scene_Battle> self(this);
  const MstBattleTalkGroup group = *row;
  auto arrived = [self, on_finish, group](engine::SceneObject* talk) {
    BattleTalkController* controller = talk != nullptr ? talk->GetComponent<BattleTalkController>() : nullptr;
    if (controller == nullptr) {
      if (talk != nullptr) {
        talk->world().log().Error("Scene_Battle: the battle talk template has no BattleTalkController");
        talk->world().Destroy(talk);
      }
      if (Scene_Battle* s = self.Get()) s->ResumeFromHold();
      if (on_finish) on_finish();
      return;
    }
    engine::Ref<engine::SceneObject> talk_ref(talk);
    controller->StartEvent(group, [self, on_finish, talk_ref] {
      if (engine::SceneObject* t = talk_ref.Get()) t->world().Destroy(t);
      if (Scene_Battle* s = self.Get()) s->ResumeFromHold();
      if (on_finish) on_finish();
    });
  };
  if (PrefabFactory::CreateFromResource(world(), "BattleTalkController",
                                        PrefabFactory::PrefabType::BattleTalk, arrived) == 0)
    arrived(nullptr);
}

}  // namespace game
