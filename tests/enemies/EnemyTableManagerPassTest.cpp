/*
 * Runs the wave table's creation pass frame by frame and checks when its rows open their portals.
 * Begin starts the battle; from then on each frame counts one step, 60 to the second, and a row
 * opens once the count reaches its timing. Opened rows are recorded in CreatedList, while the
 * portals themselves sit in the circle factory's ActiveList until they have closed. A row with
 * condition 1 stops the count until no living enemy and no portal is left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/GlobalData.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "tests/enemies/PortalTestWorld.h"

// The creation pass, on the real portals and the shipped enemy.

namespace {

using game::BattleMagicCircle;
using portal_test::PortalWorld;
using portal_test::WaveRow;
using CircleType = game::BattleMagicCircleFactory::CircleType;

// Reads the rows from the portals on the field, in the order of the active list, to compare with
// CreatedList. Unlike that list it loses an entry once its portal has closed, so it must be read
// soon after the opening.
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
  // Reaches counted step 29, one short of row 12's 0.5 s * 60 = 30.
  w->RunFrames(28);
  EXPECT_EQ(w.table->CreatedList(), std::vector<int>{11});
  w->RunFrames(1);  // counted step 30
  EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{11, 12}));
}

TEST(EnemyTableManagerPass, RowsDueTogetherOpenInTableOrderInOnePass) {
  // Row 31 stands before 21 in the table but is due later, at step 60 against 30, so the opening
  // order shows that timing comes first and table order only settles ties.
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
  // Index 2 is row 22: tile -1 at 50 units a tile gives -50.
  EXPECT_EQ(w.Active(2)->object().LocalPosition().x, -50);
}

TEST(EnemyTableManagerPass, SpecialEnemyOpensAtCountedStep180AfterEarlierRows) {
  PortalWorld w(nlohmann::json::array({WaveRow(41, 2, {{"pos_x", 0}}), WaveRow(42, 20, {{"pos_x", 4}})}));
  w->State<game::GlobalData>().SaveData.spEnemyLotData.enemyID = 1010;
  // Init takes the area's rows afresh and AddSpEnemy then puts the special row in front of them,
  // so the calls must come in this order, after the enemy id is set in the save data.
  w.table->Init();
  w.table->AddSpEnemy();
  ASSERT_EQ(w.table->Table().front().mst_id, 0);
  w.Begin();
  // Row 41 opened at step 120. The special row is timed at 3 s, which is step 180, so standing
  // first in the table does not make it open early.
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
    // A new world for each case, so that index 0 is the portal of this case's row.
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
    // Registered by hand rather than through a portal, so that only the enemy's own flags decide
    // whether the row is held.
    auto* enemy = w.Add<game::EnemyObject>("Standing");
    enemy->is_object = c.is_object;
    enemy->is_living_count = c.is_living_count;
    w.registry->AddEnemy(enemy);
    w.Begin();
    // 300 frames are well past row 63's step 120, so a clock that kept running would have opened
    // all three rows.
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
    // With the enemy gone, row 61 opens on the next pass and row 62, due at the same step, follows
    // it at once.
    w->RunFrames(1);
    EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{61, 62}));
    EXPECT_FALSE(w.table->NoCountFlag());
    // The clock goes on from 60 instead of catching up on the 300 frames, so row 63 needs another
    // 60 to reach step 120.
    w->RunFrames(60);
    EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{61, 62, 63}));
  }
}

TEST(EnemyTableManagerPass, AllDefeatRowWaitsForEveryPortalToClose) {
  PortalWorld w(nlohmann::json::array({WaveRow(71, 0), WaveRow(72, 0.5f, {{"condition", 1}})}));
  w.Begin();
  ASSERT_TRUE(
      w->RunUntil([&] { return w.Active(0) && w.Active(0)->state() == BattleMagicCircle::State::End; }, 5));
  // Kept to show further down that the same portal object is used again.
  BattleMagicCircle* first = w.Active(0);
  // Its enemy left the field at once: only the closing portal holds the row.
  for (const auto& e : w.registry->EnemyList()) w->Destroy(&e->object());
  int frames = 0;
  // The limit of 200 frames makes a hold that never lifts fail the test instead of hanging it.
  while (w.table->CreatedList().size() < 2 && frames < 200) {
    w->RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(w.table->CreatedList(), (std::vector<int>{71, 72}));
  // 1.5 s of closing; meanwhile the clock stood at the row's timing.
  EXPECT_GE(frames, 88);
  // Row 72 is due at 0.5 s * 60 = step 30, and the pass that finally opens it does not advance the
  // count.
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
  // Closing takes about 90 frames, so after 85 the portal is still active. The only row is already
  // created, so it is the portal alone that keeps IsEnd false.
  w->RunFrames(85);
  EXPECT_FALSE(w.table->IsEnd());
  ASSERT_TRUE(w->RunUntil([&] { return w.table->IsEnd(); }, 10));
  EXPECT_TRUE(w.circles->ActiveList().empty());
}

}  // namespace
