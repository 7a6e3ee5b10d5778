#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Analytics.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerQuestManager.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using Events = testing_support::AnalyticsEvents;
using testing_support::RecordingAnalytics;

// Quest 10 holds world 100 (areas 1001..1003, open from the start) and world
// 200 (area 2001, key 6001); quest 20 holds world 300 (area 3001); quest 30
// has no world.
class PlayerQuestManagerTest : public ::testing::Test {
 protected:
  PlayerQuestManagerTest() {
    engine::Analytics::Replace(*w, std::make_unique<RecordingAnalytics>(events));
    auto& t = w->State<MasterTables>();
    EXPECT_TRUE(t.SetMaster("MstQuest", R"([{"mst_id": 10}, {"mst_id": 20}, {"mst_id": 30}])"));
    EXPECT_TRUE(t.SetMaster("MstWorld", R"([{"mst_id": 100, "questId": 10, "keyId": 0},
        {"mst_id": 200, "questId": 10, "keyId": 6001}, {"mst_id": 300, "questId": 20, "keyId": 0}])"));
    EXPECT_TRUE(t.SetMaster("MstArea", R"([{"mst_id": 1001, "worldId": 100, "require_area": 0},
        {"mst_id": 1002, "worldId": 100, "require_area": 1001}, {"mst_id": 1003, "worldId": 100, "require_area": 1002},
        {"mst_id": 2001, "worldId": 200}, {"mst_id": 3001, "worldId": 300}])"));
    EXPECT_TRUE(t.SetMaster("MstItem", R"([{"mst_id": 6001, "type": 8, "maxamount": 1}])"));
  }

  void Result(int area_id, int clear_state, int jewel = 0) {
    QuestAreaData r;
    r.area_id = area_id;
    r.clear_state = clear_state;
    r.jewel_max = jewel;
    r.play_count = 1;
    PlayerQuestManager::AddAreaData(*w, r);
  }

  testing_support::TestWorld w;
  Events events;
};

TEST_F(PlayerQuestManagerTest, AreaWorldAndQuestStatesForEveryClearState) {
  struct Case {
    int clear_state;  // -1: never played
    bool cleared, complete;
  };
  const Case cases[] = {{-1, false, false}, {0, false, false}, {1, false, false}, {2, true, false},
                        {3, true, false},   {4, true, false},  {5, true, true}};
  for (const Case& c : cases) {
    w->State<GlobalData>().SaveData.questData = QuestData{};
    // World 300 has the one area 3001 and is quest 20's one world.
    if (c.clear_state >= 0) Result(3001, c.clear_state, 7);
    const std::string at = "clear_state " + std::to_string(c.clear_state);
    EXPECT_EQ(PlayerQuestManager::GetIsClearArea(*w, 3001), c.cleared) << at;
    EXPECT_EQ(PlayerQuestManager::GetIsCompleteArea(*w, 3001), c.complete) << at;
    EXPECT_EQ(PlayerQuestManager::GetIsClearWorld(*w, 300), c.cleared) << at;
    EXPECT_EQ(PlayerQuestManager::GetIsCompleteWorld(*w, 300), c.complete) << at;
    EXPECT_EQ(PlayerQuestManager::GetIsClearQuest(*w, 20), c.cleared) << at;
    EXPECT_EQ(PlayerQuestManager::GetIsCompleteQuest(*w, 20), c.complete) << at;
    EXPECT_EQ(PlayerQuestManager::GetIsAnyWorldClear(*w), c.cleared) << at;
    EXPECT_EQ(PlayerQuestManager::GetAreaMedalType(*w, 3001), std::max(c.clear_state, 0)) << at;
    EXPECT_EQ(PlayerQuestManager::GetWorldProgress(*w, 300), c.cleared ? 1 : 0) << at;
    EXPECT_EQ(PlayerQuestManager::GetAllClearArea(*w).size(), c.cleared ? 1u : 0u) << at;
    EXPECT_EQ(PlayerQuestManager::GetAllClearWorld(*w).size(), c.cleared ? 1u : 0u) << at;
    EXPECT_EQ(PlayerQuestManager::GetAllClearQuest(*w).size(), c.cleared ? 1u : 0u) << at;
  }
}

TEST_F(PlayerQuestManagerTest, AnAreaNeverPlayedKeepsItsWorldUncleared) {
  Result(1001, 5, 30);
  Result(1002, 5, 12);
  EXPECT_FALSE(PlayerQuestManager::GetIsClearWorld(*w, 100));
  EXPECT_FALSE(PlayerQuestManager::GetIsCompleteWorld(*w, 100));
  EXPECT_EQ(PlayerQuestManager::GetWorldProgress(*w, 100), 2);
  EXPECT_EQ(PlayerQuestManager::GetWorldTotalHighJewel(*w, 100), 42);
  Result(1003, 1);
  EXPECT_EQ(PlayerQuestManager::GetWorldProgress(*w, 100), 2) << "a lost-only area does not count";
  EXPECT_FALSE(PlayerQuestManager::GetIsClearWorld(*w, 100));
  Result(1003, 2);
  EXPECT_TRUE(PlayerQuestManager::GetIsClearWorld(*w, 100));
  EXPECT_FALSE(PlayerQuestManager::GetIsClearQuest(*w, 10)) << "world 200 is still uncleared";
  EXPECT_FALSE(PlayerQuestManager::GetIsClearQuest(*w, 30)) << "a quest without worlds is never cleared";
  EXPECT_EQ(PlayerQuestManager::GetAllArea(*w).size(), 3u);
  EXPECT_EQ(PlayerQuestManager::GetWorldTotalHighJewel(*w, 300), 0);
}

TEST_F(PlayerQuestManagerTest, RequiredAreaGatesEntry) {
  EXPECT_TRUE(PlayerQuestManager::GetIsClearRequireArea(*w, 1001)) << "require_area 0, new player";
  EXPECT_FALSE(PlayerQuestManager::GetIsClearRequireArea(*w, 1002));
  Result(1001, 2);
  EXPECT_TRUE(PlayerQuestManager::GetIsClearRequireArea(*w, 1002));
  EXPECT_FALSE(PlayerQuestManager::GetIsClearRequireArea(*w, 9999)) << "no row";
}

TEST_F(PlayerQuestManagerTest, OpeningWorlds) {
  EXPECT_TRUE(PlayerQuestManager::GetIsOpenWorld(*w, 100)) << "keyId 0, no entry";
  EXPECT_FALSE(PlayerQuestManager::GetIsOpenableWorld(*w, 100));
  EXPECT_FALSE(PlayerQuestManager::GetIsOpenWorld(*w, 200));
  EXPECT_FALSE(PlayerQuestManager::GetIsOpenableWorld(*w, 200)) << "key not held";
  w->State<GlobalData>().SaveData.itemData.AddItem(*w, 6001, 1);
  EXPECT_TRUE(PlayerQuestManager::GetIsOpenableWorld(*w, 200));

  PlayerQuestManager::OpenWorld(*w, 200);
  EXPECT_TRUE(PlayerQuestManager::GetIsOpenWorld(*w, 200));
  EXPECT_FALSE(PlayerQuestManager::GetIsOpenableWorld(*w, 200));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "unlock_world");
  EXPECT_EQ(events[0].second, (engine::EventPairs{{"world_200", "1"}}));
  EXPECT_EQ(PlayerQuestManager::GetQuestData(*w, 10)->SearchWorld(200),
            PlayerQuestManager::GetWorldData(*w, 200));
  EXPECT_EQ(w->State<GlobalData>().SaveData.itemData.SearchItem(6001)->amount, 1) << "the key is not taken";
}

TEST_F(PlayerQuestManagerTest, OpeningAWorldThatABattleResultMadeSendsNothing) {
  Result(2001, 1);
  const QuestWorldData* entry = PlayerQuestManager::GetWorldData(*w, 200);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->is_open);
  PlayerQuestManager::OpenWorld(*w, 200);
  EXPECT_TRUE(entry->is_open);
  EXPECT_TRUE(events.empty());
  PlayerQuestManager::OpenWorld(*w, 999);
  EXPECT_TRUE(events.empty()) << "a world without rows is not opened";
  EXPECT_EQ(PlayerQuestManager::GetWorldData(*w, 999), nullptr);
}

}  // namespace
}  // namespace game
