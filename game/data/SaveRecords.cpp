#include "game/data/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"

namespace game {

namespace {

template <class List, class Pred>
auto FindIn(List& list, Pred pred) -> decltype(&*ListOrEmpty(list).begin()) {
  for (auto& e : ListOrEmpty(list))
    if (pred(e)) return &e;
  return nullptr;
}

void AddUnique(SaveList<int>& list, int id) {
  auto& v = EnsureList(list);
  if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}

// Amounts and counts stay inside int: a sum past either end stops there.
int ClampedSum(int a, int b) {
  const std::int64_t s = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(
      std::clamp<std::int64_t>(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// ---- Items ----

int ItemCoreData::Add(engine::World& world, int addAmount) {
  amount = ClampedSum(amount, addAmount);
  const MstItem* row = world.State<MasterTables>().Get<MstItem>(mst_id);
  if (row == nullptr) {
    world.log().Warning("ItemCoreData.Add: item " + std::to_string(mst_id) +
                        " has no MstItem row; its amount is stored without a maximum");
    return 0;
  }
  if (amount > row->maxamount) {
    const int cut = amount - row->maxamount;
    amount = row->maxamount;
    return cut;
  }
  return 0;
}

int ItemCoreData::Sub(int subAmount) {
  if (amount < subAmount) return amount - subAmount;
  amount -= subAmount;
  return 0;
}

ItemCoreData* ItemData::SearchItem(int id) {
  return FindIn(items_data, [&](const ItemCoreData& e) { return e.mst_id == id; });
}
const ItemCoreData* ItemData::SearchItem(int id) const {
  return FindIn(items_data, [&](const ItemCoreData& e) { return e.mst_id == id; });
}

int ItemData::AddItem(engine::World& world, int id, int addAmount) {
  ItemCoreData* entry = SearchItem(id);
  if (entry == nullptr) entry = &EnsureList(items_data).emplace_back(ItemCoreData{id, 0});
  return entry->Add(world, addAmount);
}

int ItemData::SubItem(int id, int subAmount) {
  ItemCoreData* entry = SearchItem(id);
  if (entry == nullptr) return subAmount;
  return entry->Sub(subAmount);
}

// ---- Quests ----

void QuestAreaData::SetHighResult(const QuestAreaData& other) {
  SetHighClearState(other.clear_state);
  SetHighJewelMax(other.jewel_max);
  SetHighExpMax(other.exp_max);
}

void QuestAreaData::SetPlayCount(const QuestAreaData& other) {
  play_count = other.play_count;
  win_count = other.win_count;
}

QuestAreaData* QuestWorldData::SearchArea(int id) {
  return FindIn(areas_data, [&](const QuestAreaData& e) { return e.area_id == id; });
}
const QuestAreaData* QuestWorldData::SearchArea(int id) const {
  return FindIn(areas_data, [&](const QuestAreaData& e) { return e.area_id == id; });
}
void QuestWorldData::AddAreaData(const QuestAreaData& entry) {
  if (SearchArea(entry.area_id) == nullptr) EnsureList(areas_data).push_back(entry);
}

QuestWorldData* QuestCoreData::SearchWorld(int id) {
  return FindIn(worlds_data, [&](const QuestWorldData& e) { return e.world_id == id; });
}
const QuestWorldData* QuestCoreData::SearchWorld(int id) const {
  return FindIn(worlds_data, [&](const QuestWorldData& e) { return e.world_id == id; });
}
void QuestCoreData::AddWorldData(const QuestWorldData& entry) {
  if (SearchWorld(entry.world_id) == nullptr) EnsureList(worlds_data).push_back(entry);
}

QuestCoreData* QuestData::SearchQuest(int id) {
  return FindIn(quests_data, [&](const QuestCoreData& e) { return e.quest_id == id; });
}
const QuestCoreData* QuestData::SearchQuest(int id) const {
  return FindIn(quests_data, [&](const QuestCoreData& e) { return e.quest_id == id; });
}

QuestWorldData* QuestData::SearchWorld(int id) {
  for (auto& q : ListOrEmpty(quests_data))
    if (QuestWorldData* w = q.SearchWorld(id)) return w;
  return nullptr;
}
const QuestWorldData* QuestData::SearchWorld(int id) const {
  for (const auto& q : ListOrEmpty(quests_data))
    if (const QuestWorldData* w = q.SearchWorld(id)) return w;
  return nullptr;
}

QuestAreaData* QuestData::SearchArea(int id) {
  for (auto& q : ListOrEmpty(quests_data))
    for (auto& w : ListOrEmpty(q.worlds_data))
      if (QuestAreaData* a = w.SearchArea(id)) return a;
  return nullptr;
}
const QuestAreaData* QuestData::SearchArea(int id) const {
  for (const auto& q : ListOrEmpty(quests_data))
    for (const auto& w : ListOrEmpty(q.worlds_data))
      if (const QuestAreaData* a = w.SearchArea(id)) return a;
  return nullptr;
}

void QuestData::AddQuestData(const QuestCoreData& entry) {
  if (SearchQuest(entry.quest_id) == nullptr) EnsureList(quests_data).push_back(entry);
}

void QuestData::AddQuestWorldData(engine::World& world, const QuestWorldData& worldEntry) {
  const MasterTables& tables = world.State<MasterTables>();
  const MstWorld* mst_world = tables.Get<MstWorld>(worldEntry.world_id);
  const MstQuest* mst_quest = mst_world ? tables.Get<MstQuest>(mst_world->questId) : nullptr;
  if (mst_quest == nullptr) {
    world.log().Error(
        "QuestData.AddQuestWorldData: world " + std::to_string(worldEntry.world_id) +
        (mst_world ? " names quest " + std::to_string(mst_world->questId) + ", which has no MstQuest row"
                   : " has no MstWorld row") +
        "; the world entry is dropped");
    return;
  }
  if (QuestCoreData* quest = SearchQuest(mst_quest->mst_id)) {
    quest->AddWorldData(worldEntry);
    return;
  }
  QuestCoreData quest;
  quest.quest_id = mst_quest->mst_id;
  quest.AddWorldData(worldEntry);
  AddQuestData(quest);
}

void QuestData::AddQuestAreaData(engine::World& world, const QuestAreaData& result_in) {
  // A copy: result_in may be the stored entry, and the lists below may grow.
  const QuestAreaData result = result_in;
  const MasterTables& tables = world.State<MasterTables>();
  const MstArea* mst_area = tables.Get<MstArea>(result.area_id);
  const MstWorld* mst_world = mst_area ? tables.Get<MstWorld>(mst_area->worldId) : nullptr;
  const MstQuest* mst_quest = mst_world ? tables.Get<MstQuest>(mst_world->questId) : nullptr;
  if (mst_quest == nullptr) {
    std::string why = !mst_area ? "has no MstArea row"
                      : !mst_world
                          ? "names world " + std::to_string(mst_area->worldId) + ", which has no MstWorld row"
                          : "lies in world " + std::to_string(mst_world->mst_id) + " of quest " +
                                std::to_string(mst_world->questId) + ", which has no MstQuest row";
    world.log().Error("QuestData.AddQuestAreaData: area " + std::to_string(result.area_id) + " " + why +
                      "; the result is dropped");
    return;
  }

  QuestCoreData* quest = SearchQuest(mst_quest->mst_id);
  if (quest == nullptr) {
    QuestCoreData made;
    made.quest_id = mst_quest->mst_id;
    quest = &EnsureList(quests_data).emplace_back(std::move(made));
  }
  QuestWorldData* world_entry = quest->SearchWorld(mst_world->mst_id);
  if (world_entry == nullptr) {
    QuestWorldData made;
    made.world_id = mst_world->mst_id;
    made.is_open = false;
    world_entry = &EnsureList(quest->worlds_data).emplace_back(std::move(made));
  }
  QuestAreaData* area = world_entry->SearchArea(result.area_id);
  if (area == nullptr) {
    QuestAreaData made;
    made.area_id = result.area_id;
    area = &EnsureList(world_entry->areas_data).emplace_back(made);
  }
  area->SetPlayCount(result);
  area->SetHighResult(result);
}

// ---- Familiars and loadouts ----

const UserTsukaima* TsukaimaData::SearchTsukaima(int id) const {
  return FindIn(userTsukaimas, [&](const UserTsukaima& e) { return e.mst_id == id; });
}

void TsukaimaData::AddTsukaima(engine::World& world, int id) {
  if (SearchTsukaima(id) != nullptr) return;
  const MasterTables& tables = world.State<MasterTables>();
  const MstTsukaima* familiar = tables.Get<MstTsukaima>(id);
  if (familiar == nullptr) return;
  const MstTsukaimaMagic* magic = tables.Get<MstTsukaimaMagic>(familiar->default_magic);
  if (magic == nullptr) return;

  game::SaveData& save = world.State<GlobalData>().SaveData;
  save.itemData.AddItem(world, magic->item_mst_id, 1);

  PlayerEquipment set;
  set.m_TsukaimaMstId = id;
  set.m_MagicMstId = magic->mst_id;
  set.m_BattleItemMstId1 = 0;
  set.m_BattleItemMstId2 = 0;
  set.m_BattleItemMstId3 = 0;
  save.playerEquipmentList.AddPlayerEquipment(set);
  save.playerEquipmentList.currentTsukaima = id;

  UserTsukaima owned;
  owned.mst_id = id;
  EnsureList(userTsukaimas).push_back(owned);
}

const PlayerEquipment* PlayerEquipmentList::SearchPlayerEquipment(int tsukaimaId) const {
  return FindIn(dataList, [&](const PlayerEquipment& e) { return e.m_TsukaimaMstId == tsukaimaId; });
}

void PlayerEquipmentList::AddPlayerEquipment(const PlayerEquipment& set) {
  if (SearchPlayerEquipment(set.m_TsukaimaMstId) == nullptr) EnsureList(dataList).push_back(set);
}

// ---- Shop, battle and talk ----

void ShopData::AddPlayTalkGroup(int groupId) { AddUnique(playTalkGroupList, groupId); }
void ShopData::AddLookedProduct(int lineupId) { AddUnique(lookedProducts, lineupId); }

void ShopData::AddPurchasedProducts(int lineupId, int count) {
  auto& map = EnsureMap(purchasedProducts);
  if (int* present = map.Find(lineupId)) {
    const int sum = ClampedSum(*present, count);
    if (sum > *present) *present = sum;
    return;
  }
  map.Set(lineupId, count);
}

void BattleData::AddDefeatEnemyCount(int enemyId, int kills) {
  auto& map = EnsureMap(enemyDefeatCountList);
  if (int* present = map.Find(enemyId))
    *present = ClampedSum(*present, kills);
  else
    map.Set(enemyId, kills);
}

void BattleData::AddDeadEnemy(int enemyId) {
  auto& map = EnsureMap(enemyDeadCountList);
  if (int* present = map.Find(enemyId))
    *present = ClampedSum(*present, 1);
  else
    map.Set(enemyId, 1);
}

void EventTalkData::AddPlayedEvent(int groupId) { AddUnique(playedEventList, groupId); }

}  // namespace game
