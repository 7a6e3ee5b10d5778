#include "game/battle/skills/BattleCardControllerParent.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/skills/BattleCardController.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"

namespace game {

bool BattleCardControllerParent::SlotIsValid(int slot, const char* what) {
  if (slot >= 0 && slot < kSlotCount) return true;
  world().log().Error(std::string("BattleCardControllerParent.") + what + ": slot " + std::to_string(slot) +
                      " is not 0 to 2 on '" + object().Path() + "'");
  return false;
}

const std::vector<engine::Vec3>& BattleCardControllerParent::Places(int count) const {
  return count == 1 ? position1 : count == 2 ? position2 : position3;
}

const std::vector<engine::Vec3>& BattleCardControllerParent::Tilts(int count) const {
  return count == 1 ? rotate1 : count == 2 ? rotate2 : rotate3;
}

BattleCardController* BattleCardControllerParent::Controller(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(controllers.size())) return nullptr;
  return controllers[static_cast<std::size_t>(slot)].Get();
}

void BattleCardControllerParent::Initialize(BattlePlayerController& player) {
  card_count_ = 0;
  for (int id : player.cardID())
    if (id > 0) ++card_count_;
  if (card_count_ > kSlotCount) card_count_ = kSlotCount;
  cards_ = {};
  item_using_flag_ = {};
  const std::vector<engine::Vec3>* places = card_count_ > 0 ? &Places(card_count_) : nullptr;
  const std::vector<engine::Vec3>* tilts = card_count_ > 0 ? &Tilts(card_count_) : nullptr;
  for (int i = 0; i < static_cast<int>(controllers.size()); ++i) {
    BattleCardController* c = Controller(i);
    if (c == nullptr) continue;
    const bool shown = i < card_count_;
    c->SetActive(shown);
    if (!shown) continue;
    c->Initialize(player, i);
    const auto at = static_cast<std::size_t>(i);
    if (at < places->size())
      c->SetBasePosition((*places)[at]);
    else
      world().log().Error("BattleCardControllerParent on '" + object().Path() + "': position" +
                          std::to_string(card_count_) + " has no place " + std::to_string(i));
    if (at < tilts->size()) c->SetRotate((*tilts)[at]);
  }
}

void BattleCardControllerParent::OnClickCard(BattleCardView& view) {
  // A tap in the finish banner, the time-up or a hold would waste the item.
  if (!BattleObject::IsBattleControlable(world())) return;
  const int slot = view.index;
  BattleCardController* chosen = Controller(slot);
  if (chosen == nullptr || slot >= kSlotCount) return;
  const MstBattleItem* row = chosen->MstBattleItemRow();
  const bool skill = row != nullptr && row->type == BattleItemType::Skill;
  if (!chosen->IsAbleToDecide() || (skill && IsSkillCardPending())) {
    BattleObject::PlayBattleSE(world(), kSoundRefused);
    return;
  }
  for (int i = 0; i < static_cast<int>(controllers.size()); ++i) {
    BattleCardController* other = Controller(i);
    if (other == nullptr || i == slot || !other->object().activeSelf()) continue;
    other->Cancel([](BattleCardController& c) {
      using S = BattleCardController::State;
      if (c.state() != S::Active && c.state() != S::CoolTimeWait && c.state() != S::CoolTimeFinish)
        c.SetState(S::Select);
    });
  }
  const auto at = static_cast<std::size_t>(slot);
  item_using_flag_[at] = true;
  using_type_[at] = row ? row->type : BattleItemType::None;
  // Begin has already put a card in use; one whose use has ended meanwhile keeps its state.
  chosen->Decide([](BattleCardController& c) {
    if (c.state() == BattleCardController::State::Select) c.SetState(BattleCardController::State::Active);
  });
  chosen->SetFinishEvent([this, at](BattleCardController&) { item_using_flag_[at] = false; });
}

bool BattleCardControllerParent::AnyItemUsing() const {
  for (bool b : item_using_flag_)
    if (b) return true;
  return false;
}

bool BattleCardControllerParent::IsSkillCardPending() const {
  for (int i = 0; i < kSlotCount; ++i)
    if (item_using_flag_[static_cast<std::size_t>(i)] &&
        using_type_[static_cast<std::size_t>(i)] == BattleItemType::Skill)
      return true;
  return false;
}

void BattleCardControllerParent::SetCard(int slot, int mst_item_id, int mst_battle_item_id) {
  if (!SlotIsValid(slot, "SetCard")) return;
  cards_[static_cast<std::size_t>(slot)] = Card{mst_item_id, mst_battle_item_id, 0};
}

void BattleCardControllerParent::AddUse(int slot) {
  if (!SlotIsValid(slot, "AddUse")) return;
  Card& card = cards_[static_cast<std::size_t>(slot)];
  if (!card.HasItem()) {
    world().log().Error("BattleCardControllerParent.AddUse: slot " + std::to_string(slot) + " holds no card");
    return;
  }
  ++card.use_count;
}

bool BattleCardControllerParent::NoItemUsed(engine::World& world) {
  const BattleCardControllerParent* row = Instance(world);
  if (row == nullptr) return true;
  for (const Card& card : row->cards_)
    if (card.HasItem() && card.use_count > 0) return false;
  return true;
}

bool BattleCardControllerParent::NoRecoverItemUsed(engine::World& world) {
  const BattleCardControllerParent* row = Instance(world);
  if (row == nullptr) return true;
  const MasterTables& tables = world.State<MasterTables>();
  for (const Card& card : row->cards_) {
    if (!card.HasItem() || card.use_count <= 0) continue;
    const MstBattleItem* item = tables.Get<MstBattleItem>(card.mst_battle_item_id);
    if (item != nullptr && item->type == BattleItemType::Recover) return false;
  }
  return true;
}

void BattleCardControllerParent::Describe(engine::TypeBuilder<BattleCardControllerParent>& t) {
  using T = BattleCardControllerParent;
  t.Field("position1", &T::position1)
      .Field("position2", &T::position2)
      .Field("position3", &T::position3)
      .Field("rotate1", &T::rotate1)
      .Field("rotate2", &T::rotate2)
      .Field("rotate3", &T::rotate3)
      .Field("controllers", &T::controllers);
}

}  // namespace game
