#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "game/battle/StepsPerSecond.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/PlayerTelemetryManager.h"
#include "game/data/SpEnemyManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/enemies/BattleEnemyManager.h"

namespace game {

// ---- Save ----

void BattleResultController::Save() {
  engine::World& w = world();
  Scene_Battle* scene = Scene_Battle::Instance(w);
  GlobalData& global = w.State<GlobalData>();
  SaveData& save = global.SaveData;
  const MenuGameData& menu = MenuGameData::Instance(w);

  // 1-2. Medals and the bonus.
  medals_ = CountMedals(w, mode_);
  BattlePlayerController* player = scene ? scene->GetCurrentPlayer() : nullptr;
  const int jewel = ApplyBonus(player ? player->JewelCount() : 0, medals_);
  const int orbs = ApplyBonus(player ? player->OrbCount() : 0, medals_);

  // 3-5. The special enemy beaten here closes its record; then the lottery.
  const bool beaten = global.IsDefeatSpEnemy;
  if (save.spEnemyLotData.isOpenSPEnemy && global.IsDefeatSpEnemy) {
    global.IsDefeatSpEnemy = false;
    global.ClearSpEnemyData = save.spEnemyLotData;
    global.IsInfoSpEnemy = false;
    save.spEnemyLotData = SpEnemyLotData{};
  }
  const MstArea* area = scene && scene->MstArea() ? scene->MstArea()
                                                  : w.State<MasterTables>().Get<MstArea>(menu.SelectedAreaID);
  if (area != nullptr) save.spEnemyLotData.lotValue += mode_ == Mode::Win ? area->lotupWin : area->lotupLose;
  SpEnemyManager::Lot(w);

  // 6. The credit.
  get_jewel_ = jewel;
  get_exp_ = orbs;
  PlayerItemManager::AddJewel(w, get_jewel_);
  PlayerItemManager::AddExpOrb(w, get_exp_);

  // 7-8. The tutorial's step, or every other lasting change.
  if (menu.IsTutorial)
    save.userData.tutorialState = TutorialState::TowerGet;
  else
    SaveAreaAndItems(jewel, orbs, beaten);

  // 9. Kills, and the one save.
  if (BattleEnemyManager* enemies = BattleEnemyManager::Instance(w)) {
    save.battleData.AddDefeatEnemy(&enemies->EnemyDeadCountList());
    PlayerTelemetryManager::SendEnemyDefeat(w, enemies->EnemyDeadCountList());
  }
  const bool saved = PlayerItemManager::Save(w);

  // The battle's one summary line, shown at every log level.
  const int area_id = area != nullptr ? area->mst_id : menu.SelectedAreaID;
  const bool timed_out = scene != nullptr && scene->State() == Scene_Battle::STATE::TIMEUP;
  const int limit_steps = area != nullptr ? area->limitTime * kStepsPerSecond : 0;
  const int left_steps = std::max(0, limit_steps - (scene != nullptr ? scene->ControllableCnt() : 0));
  char left[32];
  std::snprintf(left, sizeof left, "%.1f", static_cast<double>(left_steps) / kStepsPerSecond);
  const std::size_t items = player != nullptr ? player->DropItemIds().size() : 0;
  w.log().Result("battle ended: area " + std::to_string(area_id) + ", " +
                 (mode_ == Mode::Win ? "won"
                  : timed_out        ? "lost (time up)"
                                     : "lost") +
                 ", " + left + " s left, medals " + std::to_string(medals_) + ", jewels " +
                 std::to_string(get_jewel_) + ", experience " + std::to_string(get_exp_) + ", items " +
                 std::to_string(items) + ", " + (saved ? "saved to " : "NOT saved to ") +
                 save.filepath().string());
}

void BattleResultController::SaveAreaAndItems(int jewel, int orbs, bool beaten) {
  engine::World& w = world();
  Scene_Battle* scene = Scene_Battle::Instance(w);
  BattlePlayerController* player = scene ? scene->GetCurrentPlayer() : nullptr;
  const MenuGameData& menu = MenuGameData::Instance(w);
  const bool win = mode_ == Mode::Win;

  // Friendship of the familiar that fought.
  if (const BattleTsukaimaObject* tsukaima = player ? player->TsukaimaObject() : nullptr) {
    UserTsukaima* user = TsukaimaManager::GetUserTsukaima(w, tsukaima->GetMstId());
    const MstTsukaima* row = TsukaimaManager::GetData(w, tsukaima->GetMstId());
    if (user != nullptr && row != nullptr) {
      user->friendly += win ? row->friendup_win : row->friendup_lose;
      if (user->friendly >= kFriendlyMax) user->friendly = kFriendlyMax;
    }
  }

  // Drops, one each, in pick-up order.
  if (player != nullptr)
    for (int id : player->DropItemIds()) PlayerItemManager::AddItem(w, id, 1);

  // Battle items used. A held amount below the use count subtracts nothing.
  if (const BattleCardControllerParent* row = BattleCardControllerParent::Instance(w))
    for (const auto& card : row->Controllers()) {
      if (!card.HasItem() || card.UseCount() < 1) continue;
      const int answer = PlayerItemManager::SubItem(w, card.mst_item_id, card.UseCount());
      if (answer > 0)
        w.log().Error("Item consume Error! ID:" + std::to_string(card.mst_item_id) +
                      " / amount:" + std::to_string(answer));
    }

  // Slots whose item is used up are emptied (slot ids are item ids).
  for (PlayerEquipment& set : PlayerEquipmentManager::GetEquipmentList(w))
    for (int* slot : {&set.m_BattleItemMstId1, &set.m_BattleItemMstId2, &set.m_BattleItemMstId3})
      if (*slot != 0 && PlayerItemManager::GetItemAmount(w, *slot) <= 0) *slot = 0;

  // The area record: clear_state and the maxima only rise.
  const int area_id = scene && scene->MstArea() ? scene->MstArea()->mst_id : menu.SelectedAreaID;
  const int clear = (win ? 2 : 1) + medals_;
  QuestAreaData record;
  if (QuestAreaData* saved = PlayerQuestManager::GetAreaData(w, area_id)) {
    record = *saved;
    record.SetHighClearState(clear);
    if (!beaten) {
      record.SetHighJewelMax(jewel);
      record.SetHighExpMax(orbs);
    }
    ++record.play_count;
    if (win) ++record.win_count;
  } else {
    record.clear_state = clear;
    if (!beaten) {
      record.jewel_max = jewel;
      record.exp_max = orbs;
    }
    record.area_id = area_id;
    record.play_count = 1;
    record.win_count = win ? 1 : 0;
  }
  PlayerQuestManager::AddAreaData(w, record);

  const int tsukaima_id = PlayerEquipmentManager::GetNowTsukaima(w);
  if (win)
    PlayerTelemetryManager::SendBattleWin(w, clear, area_id, tsukaima_id, jewel, orbs);
  else
    PlayerTelemetryManager::SendBattleLose(w, clear, area_id, tsukaima_id, scene ? scene->GetWave() : 0);
}

}  // namespace game
