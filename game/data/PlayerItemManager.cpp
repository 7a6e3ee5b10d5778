#include "game/data/PlayerItemManager.h"

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerTelemetryManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/story/RewardGetter.h"

namespace game {

namespace {

SaveData& SaveOf(engine::World& world) { return world.State<GlobalData>().SaveData; }
const MasterTables& Tables(engine::World& world) { return world.State<MasterTables>(); }

}  // namespace

int PlayerItemManager::GetItemAmount(engine::World& world, int item_id) {
  if (item_id == kStoneId) return world.State<GlobalData>().GetCoin();
  const ItemCoreData* entry = SaveOf(world).itemData.SearchItem(item_id);
  return entry != nullptr ? entry->amount : 0;
}

int PlayerItemManager::TotalJewel(engine::World& world) {
  const ItemCoreData* entry = SaveOf(world).itemData.SearchItem(kJewelId);
  return entry != nullptr ? entry->amount : 0;
}

int PlayerItemManager::TotalExpOrb(engine::World& world) {
  const ItemCoreData* entry = SaveOf(world).itemData.SearchItem(kExpOrbId);
  return entry != nullptr ? entry->amount : 0;
}

void PlayerItemManager::AddJewel(engine::World& world, int amount) {
  SaveOf(world).itemData.AddItem(world, kJewelId, amount);
}

void PlayerItemManager::AddExpOrb(engine::World& world, int amount) {
  SaveOf(world).itemData.AddItem(world, kExpOrbId, amount);
}

int PlayerItemManager::AddItem(engine::World& world, int item_id, int amount) {
  const int cut = SaveOf(world).itemData.AddItem(world, item_id, amount);
  if (cut >= 0) PlayerTelemetryManager::SendItemGet(world, item_id, amount);
  return cut;
}

int PlayerItemManager::SubItem(engine::World& world, int item_id, int amount) {
  const int result = SaveOf(world).itemData.SubItem(item_id, amount);
  if (result == 0) PlayerTelemetryManager::SendItemConsume(world, item_id, amount);
  return result;
}

bool PlayerItemManager::Save(engine::World& world) { return SaveOf(world).Save(); }

void PlayerItemManager::GetReward(engine::World& world, int reward_group_id) {
  std::vector<const MstReward*> rows;
  for (const MstReward& row : Tables(world).Instance<MstReward>().DataList())
    if (row.group_id == reward_group_id) rows.push_back(&row);
  for (const MstReward* row : rows) AddItem(world, row->item_id, row->amount);
  QueueRewardDialogs(world, rows);
}

void PlayerItemManager::GetReward(engine::World& world, int item_id, int amount) {
  AddItem(world, item_id, amount);
  QueueRewardDialog(world, item_id, amount);
}

bool PlayerItemManager::IsTsukaimaItem(engine::World& world, int item_id) {
  const MstItem* row = Tables(world).Get<MstItem>(item_id);
  return row != nullptr && row->type == ItemType::Tsukaima;
}

std::vector<int> PlayerItemManager::GetUngainedTsukaimas(engine::World& world) {
  std::vector<int> out;
  for (const ItemCoreData& entry : ListOrEmpty(SaveOf(world).itemData.items_data)) {
    if (!IsTsukaimaItem(world, entry.mst_id)) continue;
    const int tsukaima_id = TsukaimaManager::GetTsukaimaItemTsukaimaID(world, entry.mst_id);
    if (!TsukaimaManager::IsHaveTsukaima(world, tsukaima_id)) out.push_back(entry.mst_id);
  }
  return out;
}

std::optional<std::vector<int>> PlayerItemManager::GetBasicMagicItemIDs(engine::World& world,
                                                                        BasicMagicType type) {
  std::vector<int> ids;
  for (const MstBasicMagic& row : Tables(world).Instance<MstBasicMagic>().DataList())
    if (row.magic_type == type && GetItemAmount(world, row.item_id) > 0) ids.push_back(row.mst_id);
  if (ids.empty()) return std::nullopt;
  return ids;
}

std::optional<std::vector<int>> PlayerItemManager::GetTsukaimaMagicIDs(engine::World& world,
                                                                       int tsukaima_id) {
  std::vector<int> ids;
  for (const MstTsukaimaMagic& row : Tables(world).Instance<MstTsukaimaMagic>().DataList())
    if (row.tsukaima_mst_id == tsukaima_id && row.category == SkillCategory::Magic &&
        GetItemAmount(world, row.item_mst_id) > 0)
      ids.push_back(row.mst_id);
  if (ids.empty()) return std::nullopt;
  return ids;
}

std::vector<ItemCoreData*> PlayerItemManager::GetBattleCards(engine::World& world) {
  std::vector<ItemCoreData*> out;
  const auto& battle_items = Tables(world).Instance<MstBattleItem>().DataList();
  for (ItemCoreData& entry : ListOrEmpty(SaveOf(world).itemData.items_data)) {
    for (const MstBattleItem& row : battle_items) {
      if (row.item_id == entry.mst_id) {
        out.push_back(&entry);
        break;
      }
    }
  }
  return out;
}

int PlayerItemManager::ConvertItemToBattleItem(engine::World& world, int item_id) {
  for (const MstBattleItem& row : Tables(world).Instance<MstBattleItem>().DataList())
    if (row.item_id == item_id) return row.mst_id;
  return 0;
}

int PlayerItemManager::ConvertBattleItemToItem(engine::World& world, int battle_item_id) {
  for (const MstBattleItem& row : Tables(world).Instance<MstBattleItem>().DataList())
    if (row.mst_id == battle_item_id) return row.item_id;
  return 0;
}

// A World without the persistent reward queue (a test, a tool) shows nothing;
// the items were added all the same.
void PlayerItemManager::QueueRewardDialogs(engine::World& world, const std::vector<const MstReward*>& rows) {
  if (RewardGetter* getter = RewardGetter::Instance(world))
    getter->GetReward(rows);
  else
    world.log().Warning("PlayerItemManager.GetReward: no RewardGetter; the reward dialogs are not shown");
}

void PlayerItemManager::QueueRewardDialog(engine::World& world, int item_id, int amount) {
  if (RewardGetter* getter = RewardGetter::Instance(world))
    getter->GetReward(item_id, amount);
  else
    world.log().Warning("PlayerItemManager.GetReward: no RewardGetter; the reward dialog is not shown");
}

}  // namespace game
