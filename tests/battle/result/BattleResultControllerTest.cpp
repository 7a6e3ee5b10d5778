#include <gtest/gtest.h>

#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/SaveRecords.h"
#include "tests/battle/result/BattleResultControllerTestSupport.h"

namespace {

using game::PlayerItemManager;
using result_controller_test::BattleResultControllerTest;
using result_test::Mode;
using result_test::ResultState;

// 100 jewels and 33 orbs, credited with the win bonus by the goals met; a
// loss never has a bonus.
TEST_F(BattleResultControllerTest, CreditsTheGatheredRewardsWithTheBonusOfTheGoalsMet) {
  struct Case {
    Mode mode;
    int goals;
    int jewels, orbs;
  };
  const Case cases[] = {{Mode::Win, 3, 150, 49},
                        {Mode::Win, 2, 120, 39},
                        {Mode::Win, 1, 110, 36},
                        {Mode::Win, 0, 100, 33},
                        {Mode::Lose, 3, 100, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.goals) + " goals, mode " + std::to_string(static_cast<int>(c.mode)));
    Fresh();
    StartWithGoals(c.goals);
    Gather(100, 33);
    const int jewel_before = PlayerItemManager::TotalJewel(*world());
    const int orb_before = PlayerItemManager::TotalExpOrb(*world());
    OpenResult(c.mode);
    EXPECT_EQ(result()->Medals(), c.mode == Mode::Win ? c.goals : 0);
    EXPECT_EQ(result()->GetJewel(), c.jewels);
    EXPECT_EQ(result()->GetExp(), c.orbs);
    EXPECT_EQ(PlayerItemManager::TotalJewel(*world()) - jewel_before, c.jewels);
    EXPECT_EQ(PlayerItemManager::TotalExpOrb(*world()) - orb_before, c.orbs);
    EXPECT_EQ(result()->JewelTotalBefore(), jewel_before);
    EXPECT_EQ(Record()->jewel_max, c.jewels);
    EXPECT_EQ(Record()->exp_max, c.orbs);
  }
}

// clear_state only rises: a loss stores 1 where there was none; a win with
// two medals stores 4 unless 5 was stored.
TEST_F(BattleResultControllerTest, AreaClearStateOnlyRises) {
  struct Case {
    Mode mode;
    int goals;
    int stored;  // -1: no record
    int expected;
  };
  const Case cases[] = {{Mode::Lose, 3, -1, 1},
                        {Mode::Lose, 0, 3, 3},
                        {Mode::Win, 2, -1, 4},
                        {Mode::Win, 2, 3, 4},
                        {Mode::Win, 2, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", " + std::to_string(c.goals) + " goals");
    Fresh();
    StartWithGoals(c.goals);
    if (c.stored >= 0) SeedRecord(c.stored, 0, 0);
    OpenResult(c.mode);
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->clear_state, c.expected);
    EXPECT_EQ(Record()->play_count, c.stored >= 0 ? 2 : 1);
    EXPECT_EQ(Record()->win_count, c.mode == Mode::Win ? 1 : 0);
  }
}

// The waiting special enemy beaten in this battle: its record is handed to
// the area map's banner and replaced by a fresh one (which gets this
// battle's increment), and the area's maxima are left as they were.
TEST_F(BattleResultControllerTest, BeatenSpecialEnemyKeepsTheMaximaAndStartsAFreshRecord) {
  StartWithGoals(3);
  SeedRecord(2, 7, 5);
  const game::SpEnemyLotData waiting{true, 1110, kArea, 250};
  save().spEnemyLotData = waiting;
  global().IsDefeatSpEnemy = true;
  global().IsInfoSpEnemy = true;
  Gather(100, 33);
  OpenResult(Mode::Win);
  EXPECT_EQ(Record()->jewel_max, 7);
  EXPECT_EQ(Record()->exp_max, 5);
  EXPECT_EQ(Record()->clear_state, 5);
  ASSERT_TRUE(global().ClearSpEnemyData.has_value());
  EXPECT_EQ(*global().ClearSpEnemyData, waiting);
  EXPECT_FALSE(global().IsDefeatSpEnemy);
  EXPECT_FALSE(global().IsInfoSpEnemy);
  const auto* area = world()->State<game::MasterTables>().Get<game::MstArea>(kArea);
  EXPECT_EQ(save().spEnemyLotData.lotValue, area->lotupWin);
}

// Without a beaten special enemy the waiting one stays and the lottery value grows.
TEST_F(BattleResultControllerTest, WaitingSpecialEnemyStaysAndItsLotteryValueGrows) {
  StartWithGoals(0);
  save().spEnemyLotData = game::SpEnemyLotData{true, 1110, 10105, 250};
  OpenResult(Mode::Lose);
  EXPECT_TRUE(save().spEnemyLotData.isOpenSPEnemy);
  const auto* area = world()->State<game::MasterTables>().Get<game::MstArea>(kArea);
  EXPECT_EQ(save().spEnemyLotData.lotValue, 250 + area->lotupLose);
  EXPECT_FALSE(global().ClearSpEnemyData.has_value());
}

// The flag of a special enemy beaten in a battle that was left by a retire
// does not reach the next battle's result.
TEST_F(BattleResultControllerTest, BattleSceneClearsALeftOverSpecialEnemyDefeat) {
  global().IsDefeatSpEnemy = true;
  StartWithGoals(0);
  EXPECT_FALSE(global().IsDefeatSpEnemy);
}

}  // namespace
