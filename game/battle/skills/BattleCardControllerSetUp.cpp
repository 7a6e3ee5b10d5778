#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/BattleCardController.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/battle/skills/SkillTimelineObject.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"

namespace game {

void BattleCardController::Initialize(BattlePlayerController& player, int slot) {
  engine::World& w = world();
  player_.Reset(&player);
  slot_ = slot;
  const std::vector<int>& ids = player.cardID();
  const int id = slot >= 0 && slot < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(slot)] : 0;
  const MasterTables& tables = w.State<MasterTables>();
  mst_battle_item_ = tables.Get<MstBattleItem>(id);
  Scene_Battle* scene = Scene_Battle::Instance(w);
  BattlePlayerController* current = scene ? scene->GetCurrentPlayer() : &player;
  tsukaima_.Reset(current ? current->TsukaimaObject() : nullptr);
  BattleCardView* view = View();
  if (view != nullptr) {
    view->SetIcon(id);
    view->SetActive(false);
    view->SetButtonInteractable(true);
    view->SetCoolTime(false);
    view->SetCanNotUse(false);
    view->SetTimer(0, 1);
  }
  use_count_ = 0;
  amount_ = 0;
  state_ = State::None;
  if (mst_battle_item_ == nullptr) {
    w.log().Error("BattleCardController on '" + object().Path() + "': battle item " + std::to_string(id) +
                  " has no MstBattleItem row; the card cannot be used");
    state_selectable_ = SelectableState::None;
    state_ = State::Nothing;
    if (view != nullptr) view->SetCanNotUse(true);
    return;
  }
  const MstBattleItem& row = *mst_battle_item_;
  amount_ = std::min(PlayerItemManager::GetItemAmount(w, row.item_id), row.take_amount);
  if (view != nullptr) {
    view->SetMax(row.take_amount);
    view->SetAmount(amount_);
  }
  if (MenuGameData::Instance(w).IsTutorial && id > 0) amount_ = kTutorialAmount;
  mst_item_ = tables.Get<MstItem>(row.item_id);
  if (view != nullptr) view->SetItemName(mst_item_ ? mst_item_->name : std::string());
  if (BattleCardControllerParent* parent = BattleCardControllerParent::Instance(w))
    parent->SetCard(slot, mst_item_ ? mst_item_->mst_id : row.item_id, row.mst_id);

  if (row.type == BattleItemType::Equip) {
    state_selectable_ = SelectableState::None;
    state_ = State::Nothing;
    if (view != nullptr) {
      view->SetAmountMaxVisible(false);
      view->SetButtonInteractable(true);
      view->SetCanNotUse(true);
    }
    // The buff rows of the battle item's own group.
    if (BattleTsukaimaObject* t = tsukaima_.Get()) t->SetBuff(row.mst_id);
    Begin();
  } else if (amount_ == 0) {
    state_selectable_ = SelectableState::None;
    state_ = State::Nothing;
    if (view != nullptr) {
      view->SetButtonInteractable(true);
      view->SetCanNotUse(true);
    }
  } else {
    state_selectable_ = SelectableState::Select;
    state_ = State::Select;
  }
}

bool BattleCardController::IsAbleToDecide() const {
  if (state_ != State::Select || state_selectable_ != SelectableState::Select) return false;
  if (mst_battle_item_ == nullptr) return false;
  const BattleTsukaimaObject* t = tsukaima_.Get();
  if (t == nullptr) return false;
  using FS = BattleTsukaimaObject::STATE;
  const FS s = t->State();
  if (s == FS::DEAD) return false;
  const MstBattleItem& row = *mst_battle_item_;
  if (s == FS::MAGIC && row.type == BattleItemType::Recover) {
    const MstAttack* bullet = world().State<MasterTables>().Get<MstAttack>(row.bullet_id);
    if (bullet != nullptr && bullet->attacktype == AttackType::RecoverMagic) return false;
  }
  const MstTsukaima* familiar = t->MstTsukaimaRow();
  if (row.use_tsukaima > 0 && (familiar == nullptr || familiar->mst_id != row.use_tsukaima)) return false;
  if (row.type == BattleItemType::Skill && (s == FS::STUN || s == FS::MAGIC || s == FS::SKILL)) return false;
  return true;
}

}  // namespace game
