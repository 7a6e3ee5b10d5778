#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/MstTypes.h"
#include "game/data/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

// The inventory rules on the World's save (GlobalData::SaveData.itemData) and
// the master tables: adding and taking items with their analytics events, the
// held amounts, reward groups, and the lists the equipment screens offer.
// Static; keeps no state. Nothing here saves except Save.
class PlayerItemManager {
 public:
  static constexpr int kJewelId = 1001;
  static constexpr int kStoneId = 1002;  // the server's count, never a stack of its own
  static constexpr int kContinueId = 1003;
  static constexpr int kExpOrbId = 1004;
  static constexpr int kTutorialTsukaimaItemId = 5000;

  // The stones the server reported (GlobalData::GetCoin) for 1002, whatever
  // the inventory holds of it; otherwise the held amount, 0 without an entry.
  static int GetItemAmount(engine::World& world, int item_id);
  static int TotalJewel(engine::World& world);
  static int TotalExpOrb(engine::World& world);
  // Add to 1001 or 1004 without an event.
  static void AddJewel(engine::World& world, int amount);
  static void AddExpOrb(engine::World& world, int amount);

  // Adds up to the item's maxamount and returns the amount cut off; sends
  // "item_get" with the requested amount, also when the stack was full.
  static int AddItem(engine::World& world, int item_id, int amount);
  // All or nothing: 0 when taken (then "item_consume" is sent), held minus
  // requested (negative) when too few are held, the requested amount
  // (positive) when the item has no entry; only 0 changes anything.
  static int SubItem(engine::World& world, int item_id, int amount);
  // Writes the save file; false when the write failed (logged).
  static bool Save(engine::World& world);

  // Adds every MstReward row of the group in table order (each sends
  // "item_get"), then queues the rows' reward dialogs. Does not save.
  static void GetReward(engine::World& world, int reward_group_id);
  // Adds the item (sending "item_get") and queues its reward dialog.
  static void GetReward(engine::World& world, int item_id, int amount);

  // The item has an MstItem row of type Tsukaima.
  static bool IsTsukaimaItem(engine::World& world, int item_id);
  // Inventory entries (in inventory order, whatever their amount) that are
  // familiar items whose familiar is not owned yet.
  static std::vector<int> GetUngainedTsukaimas(engine::World& world);
  // MstBasicMagic mst_ids of the type whose item is held, in table order;
  // nullopt (not an empty list) when there is none.
  static std::optional<std::vector<int>> GetBasicMagicItemIDs(engine::World& world, BasicMagicType type);
  // The familiar's magics (category Magic) whose item is held, in table
  // order; nullopt when there is none.
  static std::optional<std::vector<int>> GetTsukaimaMagicIDs(engine::World& world, int tsukaima_id);
  // The inventory entries themselves whose item is a battle item, in
  // inventory order, entries at amount 0 included.
  static std::vector<ItemCoreData*> GetBattleCards(engine::World& world);
  // The first MstBattleItem of the item, 0 when none; and back.
  static int ConvertItemToBattleItem(engine::World& world, int item_id);
  static int ConvertBattleItemToItem(engine::World& world, int battle_item_id);

 private:
  // Hands (item id, amount) pairs, in order, to the World's RewardGetter.
  static void QueueRewardDialogs(engine::World& world, const std::vector<const MstReward*>& rows);
  static void QueueRewardDialog(engine::World& world, int item_id, int amount);
};

}  // namespace game
