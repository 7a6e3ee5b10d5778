#pragma once
#include <span>
#include <vector>

#include "game/data/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

// The player's progress through quests, worlds and areas, answered from the
// saved progress tree (SaveData.questData) and the master tables. An area is
// cleared with a saved clear_state of 2 or more and complete at 5; a world
// (a quest) is cleared or complete when it has at least one MstArea
// (MstWorld) row below it and every one of them is. Membership comes from the
// master tables, so an area never played keeps its world uncleared. Static;
// keeps no state; never saves.
class PlayerQuestManager {
 public:
  static constexpr int kClearState = 2;
  static constexpr int kCompleteState = 5;

  // The first saved entry with the id, or null.
  static QuestCoreData* GetQuestData(engine::World& world, int quest_id);
  static QuestWorldData* GetWorldData(engine::World& world, int world_id);
  static QuestAreaData* GetAreaData(engine::World& world, int area_id);

  // The saved quest entries themselves (empty when the file had none).
  static std::span<QuestCoreData> GetAllQuest(engine::World& world);
  // Every world (area) entry in tree order: quest by quest, world by world.
  static std::vector<QuestWorldData*> GetAllWorld(engine::World& world);
  static std::vector<QuestAreaData*> GetAllArea(engine::World& world);
  // The entries whose quest (world, area) is cleared.
  static std::vector<QuestCoreData*> GetAllClearQuest(engine::World& world);
  static std::vector<QuestWorldData*> GetAllClearWorld(engine::World& world);
  static std::vector<QuestAreaData*> GetAllClearArea(engine::World& world);

  static bool GetIsClearArea(engine::World& world, int area_id);
  static bool GetIsCompleteArea(engine::World& world, int area_id);
  static bool GetIsClearWorld(engine::World& world, int world_id);
  static bool GetIsCompleteWorld(engine::World& world, int world_id);
  static bool GetIsClearQuest(engine::World& world, int quest_id);
  static bool GetIsCompleteQuest(engine::World& world, int quest_id);
  // Some MstWorld row is cleared.
  static bool GetIsAnyWorldClear(engine::World& world);
  // A world with a row is open when its keyId is 0 or its saved entry is open.
  static bool GetIsOpenWorld(engine::World& world, int world_id);
  // Not open, has a row, and the player holds its key item.
  static bool GetIsOpenableWorld(engine::World& world, int world_id);
  // False without an MstArea row; true when require_area is 0; otherwise
  // whether the required area is cleared.
  static bool GetIsClearRequireArea(engine::World& world, int area_id);

  // The area's clear_state (jewel_max), 0 without an entry.
  static int GetAreaMedalType(engine::World& world, int area_id);
  static int GetAreaHighJewel(engine::World& world, int area_id);
  // Sum of jewel_max over the area entries saved under the world; 0 without a world entry.
  static int GetWorldTotalHighJewel(engine::World& world, int world_id);
  // How many area entries saved under the world are cleared; 0 without a world entry.
  static int GetWorldProgress(engine::World& world, int world_id);

  // Opens a world. Without a saved entry one is made open and filed under its
  // quest, and "unlock_world" is sent; an existing entry is set open and
  // nothing is sent. The key item is not taken. A world without master rows
  // is logged and left unopened, and nothing is sent.
  static void OpenWorld(engine::World& world, int world_id);
  // Merges one battle's area result into the saved tree.
  static void AddAreaData(engine::World& world, const QuestAreaData& result);

 private:
  static bool WorldReaches(engine::World& world, int world_id, int state);
  static bool QuestReaches(engine::World& world, int quest_id, int state);
};

}  // namespace game
