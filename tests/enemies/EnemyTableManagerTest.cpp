/*
 * Tests how the wave table is built and how its enemies are pooled, without running a battle. Init
 * picks the selected area's rows, AddSpEnemy may put a special row in front, and PoolEnemy loads
 * one template for each enemy id the rows and their children need. The area and the tutorial flag
 * are read from MenuGameData, so a test that changes them does so before Init. The templates are
 * small files written to a temporary resource tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/PrefabFactory.h"
#include "tests/support/TestWorld.h"

using game::EnemyTableManager;

namespace {

// A wave table of three areas and a small resource tree with one enemy
// template that carries its EnemyObject and one that does not.
class EnemyTableManagerTest : public ::testing::Test {
 protected:
  // Area 600's row sits between those of area 500 to show that Init filters by area, and area 700,
  // used by some tests, has no rows at all.
  void SetUp() override {
    auto& tables = world->State<game::MasterTables>();
    tables.SetMaster("MstBattleEnemyTable", R"([
      {"id":1,"mst_id":11,"area_id":500,"timing":2,"enemy_id":1010,"pos_x":-2,"pos_y":4},
      {"id":2,"mst_id":21,"area_id":600,"timing":1,"enemy_id":9999,"pos_x":0,"pos_y":0},
      {"id":3,"mst_id":12,"area_id":500,"timing":15,"enemy_id":1020,"pos_x":2,"pos_y":4},
      {"id":4,"mst_id":13,"area_id":500,"timing":30,"enemy_id":1010,"pos_x":0,"pos_y":5}
    ])");
    tables.SetMaster("MstEnemyChild", R"([
      {"id":1,"mst_id":1,"parent_id":1020,"child_id":3000},
      {"id":2,"mst_id":2,"parent_id":1020,"child_id":1010},
      {"id":3,"mst_id":3,"parent_id":1010,"child_id":3001}
    ])");
    // The templates name their component by this string, so the type must be registered before
    // they are loaded.
    world->types().Register<game::EnemyObject>("EnemyObject");
    // Placed as the content build places them: built in for the tutorial,
    // and as offline copies, where a battle's enemies are looked for first.
    for (const auto& dir : {world.dirs.path() / "res" / "Prefabs" / "BattleEnemy",
                            world.dirs.path() / "res" / "AssetBundleResources" / "Prefabs" / "BattleEnemy"}) {
      // An ofstream does not create missing directories. Each stream below is a temporary that
      // closes at the end of its statement, so the files are complete before anything loads them.
      std::filesystem::create_directories(dir);
      std::ofstream(dir / "BattleEnemy001010.json")
          << R"({"name":"E1010","components":[{"type":"EnemyObject"}]})";
      std::ofstream(dir / "BattleEnemy001020.json") << R"({"name":"E1020"})";
    }
    world->CreateObject("Factory")->AddComponent<game::PrefabFactory>();
    manager = world->CreateObject("Table")->AddComponent<EnemyTableManager>();
    game::MenuGameData::Instance(*world).SelectedAreaID = 500;
  }
  testing_support::TestWorld world;
  EnemyTableManager* manager = nullptr;
};

TEST_F(EnemyTableManagerTest, InitTakesTheSelectedAreasRowsInTableOrder) {
  manager->Init();
  ASSERT_EQ(manager->Table().size(), 3u);
  EXPECT_EQ(manager->Table()[0].mst_id, 11);
  EXPECT_EQ(manager->Table()[1].mst_id, 12);
  EXPECT_EQ(manager->Table()[2].mst_id, 13);
}

TEST_F(EnemyTableManagerTest, AllEnemyIdsThenTheirNewChildren) {
  manager->Init();
  // Rows 11, 12 and 13 give 1010, 1020 and 1010 again, and the repeat is dropped. Children follow
  // in the order of their parents: 1010 brings 3001, then 1020 brings 3000, while its other child
  // 1010 is already listed.
  EXPECT_EQ(manager->GetAllEnemyID(), (std::vector<int>{1010, 1020, 3001, 3000}));
}

TEST_F(EnemyTableManagerTest, SpecialEnemyGoesFirstOnALateRowsTile) {
  auto& save = world->State<game::GlobalData>().SaveData;
  save.spEnemyLotData.enemyID = 777;
  save.tsukaimaData.userTsukaimas =
      std::vector<game::UserTsukaima>{{100, 60, 0, 20, 20, 20}, {200, 100, 0, 40, 30, 30}};
  std::set<std::pair<int, int>> tiles;
  // Two rows qualify for the tile, (2, 4) at 15 s and (0, 5) at 30 s. Repeating the choice gives
  // the early tile many chances to turn up if it were wrongly allowed.
  for (int i = 0; i < 20; ++i) {
    // Init drops the special row of the round before, so the table holds 3 + 1 rows each time.
    manager->Init();
    manager->AddSpEnemy();
    ASSERT_EQ(manager->Table().size(), 4u);
    const auto& sp = manager->Table().front();
    EXPECT_EQ(sp.enemy_id, 777);
    EXPECT_EQ(sp.area_id, 500);
    // A third of 100 with the fraction dropped, 100 being the second familiar's 40 + 30 + 30. The
    // first one's 60 would give 20.
    EXPECT_EQ(sp.lv_vital, 33);
    EXPECT_EQ(sp.lv_atk, 33);
    EXPECT_EQ(sp.lv_def, 33);
    EXPECT_FLOAT_EQ(sp.timing, 3);
    EXPECT_EQ(sp.bosstype, game::BossType::NoWarning);
    EXPECT_EQ(sp.create_length, 1);
    EXPECT_EQ(sp.condition, game::BattleEnemyCreateCondition::None);
    tiles.emplace(sp.pos_x, sp.pos_y);
  }
  // The tile of the row timed at 2 s (within the first 12 s) is never taken.
  EXPECT_EQ(tiles.count({-2, 4}), 0u);
  EXPECT_FALSE(tiles.empty());
}

TEST_F(EnemyTableManagerTest, SpecialEnemyWithoutAQualifyingTileTakesTheFirstRowsTile) {
  // The row lies within the first 12 s, so no tile qualifies; the special enemy still comes, on
  // that row's tile, and an error is logged.
  game::MenuGameData::Instance(*world).SelectedAreaID = 600;  // one row, timed at 1 s
  manager->Init();
  manager->AddSpEnemy();
  ASSERT_EQ(manager->Table().size(), 2u);
  EXPECT_EQ(manager->Table().front().pos_x, 0);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "no wave row's tile"));
}

TEST_F(EnemyTableManagerTest, SpecialEnemyNeedsARow) {
  game::MenuGameData::Instance(*world).SelectedAreaID = 700;
  manager->Init();
  // With no rows there is no tile to fall back on, so nothing is added.
  manager->AddSpEnemy();
  EXPECT_TRUE(manager->Table().empty());
}

TEST_F(EnemyTableManagerTest, PoolIsReadyWhenEveryTemplateArrivedOrFailed) {
  manager->Init();
  manager->PoolEnemy();
  // Templates arrive over later frames, so the pool is not ready right after the call.
  EXPECT_FALSE(manager->IsPooled());
  // The four ids 1010, 1020, 3001 and 3000. Ids whose template fails still count, otherwise the
  // pool would never become ready.
  EXPECT_EQ(manager->PoolMax(), 4);
  ASSERT_TRUE(world->RunUntil([&] { return manager->IsPooled(); }, 30));
  // 1020 lacks its EnemyObject and 3000, 3001 do not exist: logged, left out.
  ASSERT_NE(manager->GetPoolEnemy(1010), nullptr);
  EXPECT_EQ(manager->GetPoolEnemy(1010)->mst_id, 1010);
  EXPECT_EQ(manager->GetPoolEnemy(1020), nullptr);
  EXPECT_EQ(manager->GetPoolEnemy(3000), nullptr);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "BattleEnemy001020' has no EnemyObject"));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "BattleEnemy003000' did not load"));
  manager->SetDisactivePoolEnemy();
  EXPECT_FALSE(manager->GetPoolEnemy(1010)->object().activeSelf());
}

TEST_F(EnemyTableManagerTest, EmptyTablePoolsAtOnceAndHasEnded) {
  game::MenuGameData::Instance(*world).SelectedAreaID = 700;
  manager->Init();
  manager->PoolEnemy();
  // With nothing to load the pool is ready without a frame being run, and with no rows to create
  // the wave is already over.
  EXPECT_TRUE(manager->IsPooled());
  EXPECT_TRUE(manager->IsEnd());
}

TEST_F(EnemyTableManagerTest, TutorialPoolsItsTwoBuiltInEnemies) {
  game::MenuGameData::Instance(*world).IsTutorial = true;
  manager->Init();
  manager->PoolEnemy();
  // Area 500 is still selected and would need four templates, so a count of 2 shows that the
  // tutorial uses its own list.
  EXPECT_EQ(manager->PoolMax(), 2);
  ASSERT_TRUE(world->RunUntil([&] { return manager->IsPooled(); }, 30));
  EXPECT_NE(manager->GetPoolEnemy(1010), nullptr);
}

TEST_F(EnemyTableManagerTest, WaveClockAndEnd) {
  manager->Init();
  EXPECT_FALSE(manager->IsEnd());
  for (int i = 0; i < 5; ++i) manager->Count();
  EXPECT_EQ(manager->FrameCount(), 5);
  manager->MarkCreated(11);
  manager->MarkCreated(12);
  // A row marked twice is kept once. Three calls have been made by now, yet only two of the three
  // rows are created, so the wave must not end.
  manager->MarkCreated(12);
  EXPECT_EQ(manager->CreatedList(), (std::vector<int>{11, 12}));
  EXPECT_FALSE(manager->IsEnd());
  manager->MarkCreated(13);
  // No portal is open in this world, so creating the last row ends the wave at once.
  EXPECT_TRUE(manager->IsEnd());
}

}  // namespace
