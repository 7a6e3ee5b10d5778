#include "game/battle/skills/BattleCardControllerParent.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"

namespace game {

bool BattleCardControllerParent::SlotIsValid(int slot, const char* what) {
  if (slot >= 0 && slot < kSlotCount) return true;
  world().log().Error(std::string("BattleCardControllerParent.") + what + ": slot " + std::to_string(slot) +
                      " is not 0 to 2 on '" + object().Path() + "'");
  return false;
}

void BattleCardControllerParent::SetCard(int slot, int mst_item_id, int mst_battle_item_id) {
  if (!SlotIsValid(slot, "SetCard")) return;
  controllers_[static_cast<std::size_t>(slot)] = Card{mst_item_id, mst_battle_item_id, 0};
}

void BattleCardControllerParent::AddUse(int slot) {
  if (!SlotIsValid(slot, "AddUse")) return;
  Card& card = controllers_[static_cast<std::size_t>(slot)];
  if (!card.HasItem()) {
    world().log().Error("BattleCardControllerParent.AddUse: slot " + std::to_string(slot) + " holds no card");
    return;
  }
  ++card.use_count;
}

bool BattleCardControllerParent::NoItemUsed(engine::World& world) {
  const BattleCardControllerParent* row = Instance(world);
  if (row == nullptr) return true;
  for (const Card& card : row->controllers_)
    if (card.HasItem() && card.use_count > 0) return false;
  return true;
}

bool BattleCardControllerParent::NoRecoverItemUsed(engine::World& world) {
  const BattleCardControllerParent* row = Instance(world);
  if (row == nullptr) return true;
  const MasterTables& tables = world.State<MasterTables>();
  for (const Card& card : row->controllers_) {
    if (!card.HasItem() || card.use_count <= 0) continue;
    const MstBattleItem* item = tables.Get<MstBattleItem>(card.mst_battle_item_id);
    if (item != nullptr && item->type == BattleItemType::Recover) return false;
  }
  return true;
}

void BattleCardControllerParent::Describe(engine::TypeBuilder<BattleCardControllerParent>&) {}

}  // namespace game
