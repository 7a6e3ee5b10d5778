#include "game/data/PlayerQuestManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerTelemetryManager.h"

namespace game {

namespace {

QuestData& QuestsOf(engine::World& world) { return world.State<GlobalData>().SaveData.questData; }
const MasterTables& Tables(engine::World& world) { return world.State<MasterTables>(); }

bool AreaReaches(engine::World& world, int area_id, int state) {
  const QuestAreaData* entry = QuestsOf(world).SearchArea(area_id);
  return entry != nullptr && entry->clear_state >= state;
}

}  // namespace

QuestCoreData* PlayerQuestManager::GetQuestData(engine::World& world, int quest_id) {
  return QuestsOf(world).SearchQuest(quest_id);
}

QuestWorldData* PlayerQuestManager::GetWorldData(engine::World& world, int world_id) {
  return QuestsOf(world).SearchWorld(world_id);
}

QuestAreaData* PlayerQuestManager::GetAreaData(engine::World& world, int area_id) {
  return QuestsOf(world).SearchArea(area_id);
}

std::span<QuestCoreData> PlayerQuestManager::GetAllQuest(engine::World& world) {
  return ListOrEmpty(QuestsOf(world).quests_data);
}

std::vector<QuestWorldData*> PlayerQuestManager::GetAllWorld(engine::World& world) {
  std::vector<QuestWorldData*> out;
  for (QuestCoreData& quest : GetAllQuest(world))
    for (QuestWorldData& w : ListOrEmpty(quest.worlds_data)) out.push_back(&w);
  return out;
}

std::vector<QuestAreaData*> PlayerQuestManager::GetAllArea(engine::World& world) {
  std::vector<QuestAreaData*> out;
  for (QuestWorldData* w : GetAllWorld(world))
    for (QuestAreaData& a : ListOrEmpty(w->areas_data)) out.push_back(&a);
  return out;
}

std::vector<QuestCoreData*> PlayerQuestManager::GetAllClearQuest(engine::World& world) {
  std::vector<QuestCoreData*> out;
  for (QuestCoreData& quest : GetAllQuest(world))
    if (GetIsClearQuest(world, quest.quest_id)) out.push_back(&quest);
  return out;
}

std::vector<QuestWorldData*> PlayerQuestManager::GetAllClearWorld(engine::World& world) {
  std::vector<QuestWorldData*> out;
  for (QuestWorldData* w : GetAllWorld(world))
    if (GetIsClearWorld(world, w->world_id)) out.push_back(w);
  return out;
}

std::vector<QuestAreaData*> PlayerQuestManager::GetAllClearArea(engine::World& world) {
  std::vector<QuestAreaData*> out;
  for (QuestAreaData* a : GetAllArea(world))
    if (GetIsClearArea(world, a->area_id)) out.push_back(a);
  return out;
}

bool PlayerQuestManager::GetIsClearArea(engine::World& world, int area_id) {
  return AreaReaches(world, area_id, kClearState);
}

bool PlayerQuestManager::GetIsCompleteArea(engine::World& world, int area_id) {
  return AreaReaches(world, area_id, kCompleteState);
}

bool PlayerQuestManager::WorldReaches(engine::World& world, int world_id, int state) {
  bool any = false;
  for (const MstArea& area : Tables(world).Instance<MstArea>().DataList()) {
    if (area.worldId != world_id) continue;
    any = true;
    if (!AreaReaches(world, area.mst_id, state)) return false;
  }
  return any;
}

bool PlayerQuestManager::QuestReaches(engine::World& world, int quest_id, int state) {
  bool any = false;
  for (const MstWorld& w : Tables(world).Instance<MstWorld>().DataList()) {
    if (w.questId != quest_id) continue;
    any = true;
    if (!WorldReaches(world, w.mst_id, state)) return false;
  }
  return any;
}

bool PlayerQuestManager::GetIsClearWorld(engine::World& world, int world_id) {
  return WorldReaches(world, world_id, kClearState);
}

bool PlayerQuestManager::GetIsCompleteWorld(engine::World& world, int world_id) {
  return WorldReaches(world, world_id, kCompleteState);
}

bool PlayerQuestManager::GetIsClearQuest(engine::World& world, int quest_id) {
  return QuestReaches(world, quest_id, kClearState);
}

bool PlayerQuestManager::GetIsCompleteQuest(engine::World& world, int quest_id) {
  return QuestReaches(world, quest_id, kCompleteState);
}

bool PlayerQuestManager::GetIsAnyWorldClear(engine::World& world) {
  for (const MstWorld& w : Tables(world).Instance<MstWorld>().DataList())
    if (GetIsClearWorld(world, w.mst_id)) return true;
  return false;
}

bool PlayerQuestManager::GetIsOpenWorld(engine::World& world, int world_id) {
  const MstWorld* row = Tables(world).Get<MstWorld>(world_id);
  if (row == nullptr) return false;
  if (row->keyId == 0) return true;
  const QuestWorldData* entry = GetWorldData(world, world_id);
  return entry != nullptr && entry->is_open;
}

bool PlayerQuestManager::GetIsOpenableWorld(engine::World& world, int world_id) {
  const MstWorld* row = Tables(world).Get<MstWorld>(world_id);
  if (row == nullptr || GetIsOpenWorld(world, world_id)) return false;
  return PlayerItemManager::GetItemAmount(world, row->keyId) != 0;
}

bool PlayerQuestManager::GetIsClearRequireArea(engine::World& world, int area_id) {
  const MstArea* row = Tables(world).Get<MstArea>(area_id);
  if (row == nullptr) return false;
  if (row->require_area == 0) return true;
  return GetIsClearArea(world, row->require_area);
}

int PlayerQuestManager::GetAreaMedalType(engine::World& world, int area_id) {
  const QuestAreaData* entry = GetAreaData(world, area_id);
  return entry != nullptr ? entry->clear_state : 0;
}

int PlayerQuestManager::GetAreaHighJewel(engine::World& world, int area_id) {
  const QuestAreaData* entry = GetAreaData(world, area_id);
  return entry != nullptr ? entry->jewel_max : 0;
}

int PlayerQuestManager::GetWorldTotalHighJewel(engine::World& world, int world_id) {
  const QuestWorldData* entry = GetWorldData(world, world_id);
  if (entry == nullptr) return 0;
  long long sum = 0;
  for (const QuestAreaData& a : ListOrEmpty(entry->areas_data)) sum += a.jewel_max;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int PlayerQuestManager::GetWorldProgress(engine::World& world, int world_id) {
  const QuestWorldData* entry = GetWorldData(world, world_id);
  if (entry == nullptr) return 0;
  int cleared = 0;
  for (const QuestAreaData& a : ListOrEmpty(entry->areas_data))
    if (GetIsClearArea(world, a.area_id)) ++cleared;
  return cleared;
}

void PlayerQuestManager::OpenWorld(engine::World& world, int world_id) {
  if (QuestWorldData* entry = GetWorldData(world, world_id)) {
    entry->is_open = true;
    return;
  }
  QuestWorldData made;
  made.world_id = world_id;
  made.is_open = true;
  QuestsOf(world).AddQuestWorldData(world, made);
  // A world whose master rows are missing is dropped by the tree (logged there).
  if (GetWorldData(world, world_id) == nullptr) return;
  PlayerTelemetryManager::SendUnlockWorld(world, world_id);
}

void PlayerQuestManager::AddAreaData(engine::World& world, const QuestAreaData& result) {
  QuestsOf(world).AddQuestAreaData(world, result);
}

}  // namespace game
