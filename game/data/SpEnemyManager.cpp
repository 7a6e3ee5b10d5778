#include "game/data/SpEnemyManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/ParamCurve.h"
#include "game/data/ParamGetter.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/dialogs/WantedDialog.h"

namespace game {

namespace {

SpEnemyLotData& RecordOf(engine::World& world) { return world.State<GlobalData>().SaveData.spEnemyLotData; }
const MasterTables& Tables(engine::World& world) { return world.State<MasterTables>(); }

}  // namespace

void SpEnemyManager::Lot(engine::World& world) { Lot(world, RecordOf(world)); }

void SpEnemyManager::Lot(engine::World& world, SpEnemyLotData& record) {
  if (record.isOpenSPEnemy) return;
  const int area_id = LotArea(world);
  if (area_id < 0) return;

  const ParamCurve* curves = ParamCurve::Instance(world);
  if (curves == nullptr) {
    world.log().Error("SpEnemyManager.Lot: no ParamCurve in this World; no row is drawn");
    return;
  }
  const int highest = TsukaimaManager::GetHighestTotalLv(world);
  float c = curves->curve_sp_enemy_lot.Evaluate(static_cast<float>(highest) / 300.0f);
  c = std::isnan(c) ? 0.0f : std::clamp(c, 0.0f, 1.0f);

  for (const MstSpEnemyLot& row : Tables(world).Instance<MstSpEnemyLot>().DataList()) {
    if (record.lotValue < ParamGetter::Lerp(row.min, row.max, c)) continue;
    const int r = world.random().Range(0, kLotRange);
    if (r < engine::TruncToInt(row.lotrate * 100.0f)) {
      record.isOpenSPEnemy = true;
      record.enemyID = row.enemyId;
      record.areaID = area_id;
      return;
    }
  }
}

int SpEnemyManager::LotArea(engine::World& world) {
  std::vector<int> areas;
  for (const QuestAreaData* entry : PlayerQuestManager::GetAllClearArea(world))
    if (entry->clear_state > 0 && IsLotArea(world, entry->area_id)) areas.push_back(entry->area_id);
  if (areas.empty()) return -1;
  return areas[static_cast<std::size_t>(world.random().Range(0, static_cast<int>(areas.size())))];
}

bool SpEnemyManager::IsLotArea(engine::World& world, int area_id) {
  const MstArea* row = Tables(world).Get<MstArea>(area_id);
  return row != nullptr && row->spEnemy;
}

bool SpEnemyManager::IsWarningArea(engine::World& world, int area_id) {
  const SpEnemyLotData& record = RecordOf(world);
  return record.isOpenSPEnemy && record.areaID == area_id;
}

bool SpEnemyManager::IsSpEnemyWorld(engine::World& world, int world_id) {
  const SpEnemyLotData& record = RecordOf(world);
  if (!record.isOpenSPEnemy) return false;
  const MstArea* area = Tables(world).Get<MstArea>(record.areaID);
  const MstWorld* w = area != nullptr ? Tables(world).Get<MstWorld>(area->worldId) : nullptr;
  return w != nullptr && w->mst_id == world_id;
}

bool SpEnemyManager::IsSpEnemyQuest(engine::World& world, int quest_id) {
  const SpEnemyLotData& record = RecordOf(world);
  if (!record.isOpenSPEnemy) return false;
  const MasterTables& tables = Tables(world);
  const MstArea* area = tables.Get<MstArea>(record.areaID);
  const MstWorld* w = area != nullptr ? tables.Get<MstWorld>(area->worldId) : nullptr;
  const MstQuest* quest = w != nullptr ? tables.Get<MstQuest>(w->questId) : nullptr;
  return quest != nullptr && quest->mst_id == quest_id;
}

bool SpEnemyManager::GetInfoSpEnemyAppear(engine::World& world) {
  return RecordOf(world).isOpenSPEnemy && !world.State<GlobalData>().IsInfoSpEnemy;
}

engine::RoutineId SpEnemyManager::CreateSpEnemyInfo(engine::World& world,
                                                    std::function<void()> on_finish_close,
                                                    std::function<void()> on_finish_go) {
  engine::World* w = &world;
  return PrefabFactory::CreateFromResource(world, "WantedDialog", PrefabFactory::PrefabType::Dialog,
                                           [w, close = std::move(on_finish_close),
                                            go = std::move(on_finish_go)](engine::SceneObject* obj) mutable {
                                             WantedDialog* dialog =
                                                 obj != nullptr ? obj->GetComponent<WantedDialog>() : nullptr;
                                             if (dialog == nullptr) {
                                               w->log().Error(
                                                   "SpEnemyManager: the special-enemy notice arrived without "
                                                   "its WantedDialog; it counts as closed");
                                               if (obj != nullptr) w->Destroy(obj);
                                               if (close) close();
                                               return;
                                             }
                                             // The record as it is when the notice arrives.
                                             const SpEnemyLotData& record = RecordOf(*w);
                                             dialog->SetCallback(std::move(close), std::move(go));
                                             dialog->SetData(record.areaID, record.enemyID);
                                           });
}

bool SpEnemyManager::SelectSpEnemyArea(engine::World& world) {
  const int area_id = RecordOf(world).areaID;
  const MstArea* area = Tables(world).Get<MstArea>(area_id);
  const MstWorld* area_world = area ? Tables(world).Get<MstWorld>(area->worldId) : nullptr;
  const MstQuest* quest = area_world ? Tables(world).Get<MstQuest>(area_world->questId) : nullptr;
  const QuestAreaData* result = PlayerQuestManager::GetAreaData(world, area_id);
  if (quest == nullptr || result == nullptr) {
    world.log().Error("SpEnemyManager: the special enemy's area " + std::to_string(area_id) +
                      (area == nullptr         ? " has no MstArea row"
                       : area_world == nullptr ? "'s world has no MstWorld row"
                       : quest == nullptr      ? "'s quest has no MstQuest row"
                                               : " has no saved result") +
                      "; nothing is selected");
    return false;
  }
  MenuGameData& menu = MenuGameData::Instance(world);
  menu.SelectedAreaClearState = result->clear_state;
  menu.SelectedAreaID = area_id;
  menu.SelectedWorldID = area->worldId;
  menu.SelectedQuestID = area_world->questId;
  return true;
}

}  // namespace game
