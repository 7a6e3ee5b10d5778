#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/PrefabFactory.h"
#include "tests/enemies/PortalTestWorld.h"
#include "tests/support/TestWorld.h"

using game::EnemyTableManager;

namespace {

// A wave table of three areas and a small resource tree with one enemy
// template that carries its EnemyObject and one that does not.
class EnemyTableManagerTest : public ::testing::Test {
 protected:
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
    world->types().Register<game::EnemyObject>("EnemyObject");
    // Placed as the content build places them: built in for the tutorial,
    // and as offline copies, where a battle's enemies are looked for first.
    for (const auto& dir : {world.dirs.path() / "res" / "Prefabs" / "BattleEnemy",
                            world.dirs.path() / "res" / "AssetBundleResources" / "Prefabs" / "BattleEnemy"}) {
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
  EXPECT_EQ(manager->GetAllEnemyID(), (std::vector<int>{1010, 1020, 3001, 3000}));
}

TEST_F(EnemyTableManagerTest, SpecialEnemyGoesFirstOnALateRowsTile) {
  auto& save = world->State<game::GlobalData>().SaveData;
  save.spEnemyLotData.enemyID = 777;
  save.tsukaimaData.userTsukaimas =
      std::vector<game::UserTsukaima>{{100, 60, 0, 20, 20, 20}, {200, 100, 0, 40, 30, 30}};
  std::set<std::pair<int, int>> tiles;
  for (int i = 0; i < 20; ++i) {
    manager->Init();
    manager->AddSpEnemy();
    ASSERT_EQ(manager->Table().size(), 4u);
    const auto& sp = manager->Table().front();
    EXPECT_EQ(sp.enemy_id, 777);
    EXPECT_EQ(sp.area_id, 500);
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
  manager->AddSpEnemy();
  EXPECT_TRUE(manager->Table().empty());
}

TEST_F(EnemyTableManagerTest, PoolIsReadyWhenEveryTemplateArrivedOrFailed) {
  manager->Init();
  manager->PoolEnemy();
  EXPECT_FALSE(manager->IsPooled());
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
  EXPECT_TRUE(manager->IsPooled());
  EXPECT_TRUE(manager->IsEnd());
}

TEST_F(EnemyTableManagerTest, TutorialPoolsItsTwoBuiltInEnemies) {
  game::MenuGameData::Instance(*world).IsTutorial = true;
  manager->Init();
  manager->PoolEnemy();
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
  manager->MarkCreated(12);
  EXPECT_EQ(manager->CreatedList(), (std::vector<int>{11, 12}));
  EXPECT_FALSE(manager->IsEnd());
  manager->MarkCreated(13);
  EXPECT_TRUE(manager->IsEnd());
}

}  // namespace

// ---- The creation pass, on the real portals and the shipped enemy ----

namespace {

using game::BattleMagicCircle;
using portal_test::PortalWorld;
using portal_test::WaveRow;
using CircleType = game::BattleMagicCircleFactory::CircleType;

std::vector<int> OpenedRows(const PortalWorld& w) {
  std::vector<int> keys;
  for (const auto& r : w.circles->ActiveList())
    if (const BattleMagicCircle* c = r.Get()) keys.push_back(c->Table().mst_id);
  return keys;
}

TEST(EnemyTableManagerPass, TimingZeroOpensOnTheFirstControlableStep) {
  PortalWorld w(nlohmann::json::array({WaveRow(11, 0), WaveRow(12, 0.5f)}));
  // Loading and pause count nothing and open nothing.
  w->RunFrames(10);
  w.SetState(game::BattleState::STATE::PAUSE);
  w->RunFrames(10);
  EXPECT_EQ(w.table->FrameCount(), 0);
  EXPECT_TRUE(w.table->CreatedList().empty());
  w.Begin();
  w->RunFrames(1);
  EXPECT_EQ(w.table->FrameCount(), 1);
  EXPECT_EQ(w.table->CreatedList(), std::vector<int>{11});
  EXPECT_EQ(OpenedRows(w), std::vector<int>{11});
  w->RunFrames(28);
  EXPECT_EQ(w.table->CreatedList(), std::vector<int>{11});
  w->RunFrames(1);  // counted step 30
  EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{11, 12}));
}

TEST(EnemyTableManagerPass, RowsDueTogetherOpenInTableOrderInOnePass) {
  PortalWorld w(nlohmann::json::array({WaveRow(31, 1, {{"pos_x", 1}}), WaveRow(21, 0.5f),
                                       WaveRow(22, 1, {{"pos_x", -1}}), WaveRow(23, 1, {{"pos_x", 2}})}));
  w.Begin();
  w->RunFrames(59);
  EXPECT_EQ(w.table->CreatedList(), std::vector<int>{21});
  w->RunFrames(1);
  EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{21, 31, 22, 23}));
  EXPECT_EQ(OpenedRows(w), (std::vector<int>{21, 31, 22, 23}));
  // At the row's tile, in battle units.
  EXPECT_EQ(w.Active(1)->object().LocalPosition().x, 50);
  EXPECT_EQ(w.Active(2)->object().LocalPosition().x, -50);
}

TEST(EnemyTableManagerPass, SpecialEnemyOpensAtCountedStep180AfterEarlierRows) {
  PortalWorld w(nlohmann::json::array({WaveRow(41, 2, {{"pos_x", 0}}), WaveRow(42, 20, {{"pos_x", 4}})}));
  w->State<game::GlobalData>().SaveData.spEnemyLotData.enemyID = 1010;
  w.table->Init();
  w.table->AddSpEnemy();
  ASSERT_EQ(w.table->Table().front().mst_id, 0);
  w.Begin();
  w->RunFrames(179);
  EXPECT_EQ(w.table->CreatedList(), std::vector<int>{41});
  w->RunFrames(1);
  EXPECT_EQ(w.table->FrameCount(), 180);
  EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{41, 0}));
  ASSERT_NE(w.Active(1), nullptr);
  EXPECT_EQ(w.Active(1)->Table().enemy_id, 1010);
  EXPECT_EQ(w.Active(1)->DelayFrame(), 0);
}

TEST(EnemyTableManagerPass, BossRowsChooseTheLookAndTheDelay) {
  const struct {
    game::BossType boss;
    CircleType look;
    int delay;
  } cases[] = {{game::BossType::None, CircleType::Normal, 0},
               {game::BossType::NoWarning, CircleType::Normal, 0},
               {game::BossType::NormalBoss, CircleType::Normal, 360},
               {game::BossType::ExtraBoss1, CircleType::None, 360},
               {game::BossType::Diana1, CircleType::Normal, 360},
               {game::BossType::Diana3, CircleType::Normal, 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.boss));
    PortalWorld w(nlohmann::json::array({WaveRow(51, 0, {{"bosstype", static_cast<int>(c.boss)}})}));
    w.Begin();
    w->RunFrames(1);  // without a battle scene the boss warning is simply not shown
    ASSERT_NE(w.Active(0), nullptr);
    EXPECT_EQ(w.Active(0)->circle_type, c.look);
    EXPECT_EQ(w.Active(0)->DelayFrame(), c.delay);
  }
}

TEST(EnemyTableManagerPass, AllDefeatRowHoldsTheClockWhileALivingEnemyIsRegistered) {
  const struct {
    const char* name;
    bool is_object;
    bool is_living_count;
    bool holds;
  } cases[] = {{"living enemy", false, true, true},
               {"field object", true, true, false},
               {"not counted as living", false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PortalWorld w(
        nlohmann::json::array({WaveRow(61, 1, {{"condition", 1}}), WaveRow(62, 1), WaveRow(63, 2)}));
    auto* enemy = w.Add<game::EnemyObject>("Standing");
    enemy->is_object = c.is_object;
    enemy->is_living_count = c.is_living_count;
    w.registry->AddEnemy(enemy);
    w.Begin();
    w->RunFrames(300);
    if (!c.holds) {
      EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{61, 62, 63}));
      continue;
    }
    // The waiting row holds the rows due with it and the clock itself.
    EXPECT_TRUE(w.table->CreatedList().empty());
    EXPECT_TRUE(w.table->NoCountFlag());
    EXPECT_EQ(w.table->FrameCount(), 60);
    w.registry->RemoveEnemy(enemy);
    w->RunFrames(1);
    EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{61, 62}));
    EXPECT_FALSE(w.table->NoCountFlag());
    w->RunFrames(60);
    EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{61, 62, 63}));
  }
}

TEST(EnemyTableManagerPass, AllDefeatRowWaitsForEveryPortalToClose) {
  PortalWorld w(nlohmann::json::array({WaveRow(71, 0), WaveRow(72, 0.5f, {{"condition", 1}})}));
  w.Begin();
  ASSERT_TRUE(
      w->RunUntil([&] { return w.Active(0) && w.Active(0)->state() == BattleMagicCircle::State::End; }, 5));
  BattleMagicCircle* first = w.Active(0);
  // Its enemy left the field at once: only the closing portal holds the row.
  for (const auto& e : w.registry->EnemyList()) w->Destroy(&e->object());
  int frames = 0;
  while (w.table->CreatedList().size() < 2 && frames < 200) {
    w->RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{71, 72}));
  // 1.5 s of closing; meanwhile the clock stood at the row's timing.
  EXPECT_GE(frames, 88);
  EXPECT_EQ(w.table->FrameCount(), 30);
  // The closed portal was recycled and opened again for the waiting row.
  EXPECT_EQ(w.Active(0), first);
  EXPECT_EQ(first->Table().mst_id, 72);
}

TEST(EnemyTableManagerPass, NotEndedWhileTheLastPortalCloses) {
  PortalWorld w(nlohmann::json::array({WaveRow(81, 0)}));
  w.Begin();
  w->RunFrames(1);
  EXPECT_EQ(w.table->CreatedList(), std::vector<int>{81});
  ASSERT_TRUE(w->RunUntil([&] { return w.Active(0)->state() == BattleMagicCircle::State::End; }, 5));
  w->RunFrames(85);
  EXPECT_FALSE(w.table->IsEnd());
  ASSERT_TRUE(w->RunUntil([&] { return w.table->IsEnd(); }, 10));
  EXPECT_TRUE(w.circles->ActiveList().empty());
}

}  // namespace
