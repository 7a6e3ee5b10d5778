#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Random.h"
#include "engine/resource/Resources.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/ParamCurve.h"
#include "game/data/SpEnemyManager.h"
#include "game/frame/dialogs/WantedDialog.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Lottery areas 10101 and 10102 (world 10100, quest 10000) and 20101 (world
// 20100, quest 20000); area 10103 hosts no special enemy. The curve is 0.5
// everywhere unless a test sets another.
class SpEnemyManagerTest : public ::testing::Test {
 protected:
  SpEnemyManagerTest() {
    auto& t = w->State<MasterTables>();
    EXPECT_TRUE(t.SetMaster("MstArea", R"([{"mst_id": 10101, "worldId": 10100, "spEnemy": true},
        {"mst_id": 10102, "worldId": 10100, "spEnemy": true}, {"mst_id": 10103, "worldId": 10100},
        {"mst_id": 20101, "worldId": 20100, "spEnemy": true}])"));
    EXPECT_TRUE(t.SetMaster("MstWorld",
                            R"([{"mst_id": 10100, "questId": 10000}, {"mst_id": 20100, "questId": 20000}])"));
    EXPECT_TRUE(t.SetMaster("MstQuest", R"([{"mst_id": 10000}, {"mst_id": 20000}])"));
    Rows(R"([{"id": 1, "enemyId": 1110, "lotrate": 100.0, "min": 50, "max": 150}])");
    curves = w->CreateObject("ParamCurve")->AddComponent<ParamCurve>();
    curves->curve_sp_enemy_lot = engine::Curve({{0.0f, 0.5f, 0.0f, 0.0f}});
  }

  void Rows(std::string_view json) { EXPECT_TRUE(w->State<MasterTables>().SetMaster("MstSpEnemyLot", json)); }
  void Clear(int area_id, int clear_state) {
    QuestAreaData r;
    r.area_id = area_id;
    r.clear_state = clear_state;
    w->State<GlobalData>().SaveData.questData.AddQuestAreaData(*w, r);
  }
  SpEnemyLotData& record() { return w->State<GlobalData>().SaveData.spEnemyLotData; }
  // True when the World's source has made exactly the draws `replica` has.
  bool SameDraws(engine::Random replica) { return w->random().Next() == replica.Next(); }

  testing_support::TestWorld w{{}, 7};
  ParamCurve* curves = nullptr;
};

TEST_F(SpEnemyManagerTest, OpenRecordDrawsNothing) {
  Clear(10101, 2);
  record() = SpEnemyLotData{true, 1120, 10102, 500};
  const engine::Random before = w->random();
  const SpEnemyLotData kept = record();
  SpEnemyManager::Lot(*w);
  EXPECT_EQ(record(), kept);
  EXPECT_TRUE(SameDraws(before));
}

TEST_F(SpEnemyManagerTest, WithoutAClearedLotteryAreaNothingIsDrawn) {
  Clear(10103, 5);  // cleared, no special enemy
  Clear(10101, 1);  // a lottery area, lost only
  record().lotValue = 1000;
  const engine::Random before = w->random();
  EXPECT_EQ(SpEnemyManager::LotArea(*w), -1);
  SpEnemyManager::Lot(*w);
  EXPECT_FALSE(record().isOpenSPEnemy);
  EXPECT_TRUE(SameDraws(before));
}

// min 50, max 150 and a curve value of 0.5 put the threshold at 100.
TEST_F(SpEnemyManagerTest, AreaIsDrawnFirstAndRowsTakePartFromTheirThreshold) {
  Clear(10101, 2);
  Clear(10103, 2);
  Clear(20101, 3);
  for (int lot_value : {99, 100}) {
    record() = SpEnemyLotData{};
    record().lotValue = lot_value;
    engine::Random replica = w->random();
    const int expected_area = replica.Range(0, 2) == 0 ? 10101 : 20101;
    const bool takes_part = lot_value >= 100;
    if (takes_part) replica.Range(0, SpEnemyManager::kLotRange);
    SpEnemyManager::Lot(*w);
    EXPECT_EQ(record().isOpenSPEnemy, takes_part) << lot_value;
    EXPECT_EQ(record().lotValue, lot_value) << "never changed by the draw";
    if (takes_part) {
      EXPECT_EQ(record().enemyID, 1110);
      EXPECT_EQ(record().areaID, expected_area);
    }
    EXPECT_TRUE(SameDraws(replica)) << lot_value;
  }
}

TEST_F(SpEnemyManagerTest, RowsAreTriedInOrderOneDrawEachUntilOneWins) {
  Rows(R"([{"id": 1, "enemyId": 1110, "lotrate": 0.0, "min": 0, "max": 0},
           {"id": 2, "enemyId": 1120, "lotrate": 100.0, "min": 0, "max": 0},
           {"id": 3, "enemyId": 1130, "lotrate": 100.0, "min": 0, "max": 0}])");
  Clear(10102, 4);
  engine::Random replica = w->random();
  replica.Range(0, 1);
  replica.Range(0, SpEnemyManager::kLotRange);
  replica.Range(0, SpEnemyManager::kLotRange);
  SpEnemyManager::Lot(*w);
  EXPECT_EQ(record(), (SpEnemyLotData{true, 1120, 10102, 0})) << "rate 0 never wins, rate 100 always";
  EXPECT_TRUE(SameDraws(replica));
}

TEST_F(SpEnemyManagerTest, SeededDrawsFollowTheWorldsRandomSource) {
  Rows(R"([{"id": 1, "enemyId": 1110, "lotrate": 1.5, "min": 0, "max": 0},
           {"id": 2, "enemyId": 1120, "lotrate": 37.5, "min": 0, "max": 0}])");
  Clear(10101, 2);
  Clear(10102, 2);
  Clear(20101, 2);
  const int areas[] = {10101, 10102, 20101};
  for (int battle = 0; battle < 20; ++battle) {
    record() = SpEnemyLotData{};
    engine::Random replica = w->random();
    SpEnemyLotData expected{};
    const int area = areas[replica.Range(0, 3)];
    if (replica.Range(0, 10000) < 150)
      expected = {true, 1110, area, 0};
    else if (replica.Range(0, 10000) < 3750)
      expected = {true, 1120, area, 0};
    SpEnemyManager::Lot(*w);
    EXPECT_EQ(record(), expected) << "battle " << battle;
  }
}

TEST_F(SpEnemyManagerTest, ThresholdMovesWithTheHighestTotalFamiliarLevel) {
  curves->curve_sp_enemy_lot = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  Clear(10101, 2);
  auto& owned = EnsureList(w->State<GlobalData>().SaveData.tsukaimaData.userTsukaimas);
  owned.push_back(UserTsukaima{100, 0});
  struct Case {
    int highest_level;
    bool opens;  // lotValue 60 against a threshold of 50 (level 0) or 150 (level 300)
  };
  for (const Case& c : {Case{0, true}, Case{300, false}, Case{900, false}}) {
    owned[0].level = c.highest_level;
    record() = SpEnemyLotData{};
    record().lotValue = 60;
    SpEnemyManager::Lot(*w);
    EXPECT_EQ(record().isOpenSPEnemy, c.opens) << c.highest_level;
  }
}

TEST_F(SpEnemyManagerTest, WhereTheSpecialEnemyWaits) {
  record() = SpEnemyLotData{false, 1110, 10102, 0};
  EXPECT_FALSE(SpEnemyManager::IsWarningArea(*w, 10102)) << "closed, whatever areaID holds";
  EXPECT_FALSE(SpEnemyManager::IsSpEnemyWorld(*w, 10100));
  EXPECT_FALSE(SpEnemyManager::GetInfoSpEnemyAppear(*w));
  record().isOpenSPEnemy = true;
  EXPECT_TRUE(SpEnemyManager::IsWarningArea(*w, 10102));
  EXPECT_FALSE(SpEnemyManager::IsWarningArea(*w, 10101));
  EXPECT_TRUE(SpEnemyManager::IsSpEnemyWorld(*w, 10100));
  EXPECT_FALSE(SpEnemyManager::IsSpEnemyWorld(*w, 20100));
  EXPECT_TRUE(SpEnemyManager::IsSpEnemyQuest(*w, 10000));
  EXPECT_FALSE(SpEnemyManager::IsSpEnemyQuest(*w, 20000));
  EXPECT_TRUE(SpEnemyManager::GetInfoSpEnemyAppear(*w));
  w->State<GlobalData>().IsInfoSpEnemy = true;
  EXPECT_FALSE(SpEnemyManager::GetInfoSpEnemyAppear(*w));
  record().areaID = 99999;  // no row: no world, no quest
  EXPECT_FALSE(SpEnemyManager::IsSpEnemyWorld(*w, 0));
  EXPECT_FALSE(SpEnemyManager::IsSpEnemyQuest(*w, 0));
  EXPECT_TRUE(SpEnemyManager::IsLotArea(*w, 20101));
  EXPECT_FALSE(SpEnemyManager::IsLotArea(*w, 10103));
}

TEST_F(SpEnemyManagerTest, SelectingTheSpecialEnemysAreaTakesItsWorldQuestAndSavedState) {
  auto& t = w->State<MasterTables>();
  ASSERT_TRUE(
      t.SetMaster("MstArea", R"([{"mst_id": 20101, "worldId": 20100}, {"mst_id": 30101, "worldId": 30100},
      {"mst_id": 40101, "worldId": 40100}, {"mst_id": 10101, "worldId": 10100}])"));
  ASSERT_TRUE(
      t.SetMaster("MstWorld", R"([{"mst_id": 20100, "questId": 20000}, {"mst_id": 40100, "questId": 40000},
      {"mst_id": 10100, "questId": 10000}])"));
  Clear(20101, 4);
  Clear(30101, 2);
  Clear(40101, 2);
  struct Case {
    int area;
    bool selected;
    const char* logged;
  };
  const Case cases[] = {{20101, true, ""},
                        {10101, false, "has no saved result"},
                        {30101, false, "has no MstWorld row"},
                        {40101, false, "has no MstQuest row"},
                        {99999, false, "has no MstArea row"}};
  for (const Case& c : cases) {
    MenuGameData& menu = MenuGameData::Instance(*w);
    menu = MenuGameData{};
    record() = SpEnemyLotData{true, 1110, c.area, 0};
    EXPECT_EQ(SpEnemyManager::SelectSpEnemyArea(*w), c.selected) << c.area;
    if (c.selected) {
      EXPECT_EQ(menu.SelectedAreaID, 20101);
      EXPECT_EQ(menu.SelectedWorldID, 20100);
      EXPECT_EQ(menu.SelectedQuestID, 20000);
      EXPECT_EQ(menu.SelectedAreaClearState, 4);
    } else {
      EXPECT_EQ(menu.SelectedAreaID, 0) << "untouched";
      EXPECT_EQ(menu.SelectedQuestID, 10000) << "untouched";
      EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, c.logged)) << c.area;
    }
  }
}

// A notice template without its WantedDialog is dropped and counts as
// closed, so the area map waiting for it goes on.
TEST(SpEnemyManagerNotice, NoticeWithoutItsDialogCountsAsClosed) {
  testing_support::GameWorld w;
  auto services = w->resources().LoadTemplate("System/Services");
  ASSERT_TRUE(services);
  w->Instantiate(*services);
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Prefabs/Dialogs");
  std::ofstream(dir.path() / "Prefabs/Dialogs/WantedDialog.json") << R"({"name": "WantedDialog"})";
  w->resources().SetRoot(dir.path());
  int closes = 0, goes = 0;
  SpEnemyManager::CreateSpEnemyInfo(
      *w, [&] { ++closes; }, [&] { ++goes; });
  ASSERT_TRUE(w->RunUntil([&] { return closes > 0; }, 60));
  EXPECT_EQ(goes, 0);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "without its WantedDialog"));
}

// The notice is created through the display-object factory of the initial
// scene and gets the record's area and enemy and both callbacks.
TEST(SpEnemyManagerNotice, WantedNoticeShowsTheRecordAndRunsTheChosenCallback) {
  testing_support::GameWorld w;
  auto services = w->resources().LoadTemplate("System/Services");
  ASSERT_TRUE(services);
  w->Instantiate(*services);
  auto& t = w->State<MasterTables>();
  ASSERT_TRUE(t.SetMaster("MstEnemy", R"([{"id": 1, "mst_id": 1110, "name": "Golden Goblin"}])"));
  ASSERT_TRUE(
      t.SetMaster("MstArea", R"([{"id": 1, "mst_id": 10105, "name": "Old Mine", "worldId": 10100}])"));
  ASSERT_TRUE(t.SetMaster("MstWorld", R"([{"id": 1, "mst_id": 10100, "name": "Green Hills"}])"));
  w->State<GlobalData>().SaveData.spEnemyLotData = SpEnemyLotData{true, 1110, 10105, 120};
  int closes = 0, goes = 0;
  EXPECT_NE(SpEnemyManager::CreateSpEnemyInfo(
                *w, [&] { ++closes; }, [&] { ++goes; }),
            0);
  WantedDialog* dialog = nullptr;
  ASSERT_TRUE(w->RunUntil(
      [&] {
        engine::SceneObject* o = w->Find("WantedDialog");
        dialog = o != nullptr ? o->GetComponent<WantedDialog>() : nullptr;
        return dialog != nullptr;
      },
      60));
  EXPECT_EQ(dialog->text_enemy->text, "Golden Goblin");
  EXPECT_EQ(dialog->text_area->text, "Old Mine");
  EXPECT_EQ(dialog->text_world->text, "Green Hills");
  w->RunFrames(20);
  const engine::Ref<engine::SceneObject> obj(&dialog->object());
  dialog->OnButtonGo();
  EXPECT_TRUE(w->State<GlobalData>().IsInfoSpEnemy);
  EXPECT_FALSE(SpEnemyManager::GetInfoSpEnemyAppear(*w));
  ASSERT_TRUE(w->RunUntil([&] { return !obj; }, 120));
  EXPECT_EQ(goes, 1);
  EXPECT_EQ(closes, 0);
}

}  // namespace
}  // namespace game
