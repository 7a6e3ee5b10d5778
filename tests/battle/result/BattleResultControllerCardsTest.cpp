#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/PlayerItemManager.h"
#include "tests/battle/result/BattleResultControllerTestSupport.h"

namespace {

using game::PlayerItemManager;
using result_controller_test::BattleResultControllerTest;
using result_test::Mode;
using result_test::ResultState;

// A used card whose item the inventory has no record of is logged and
// the result goes on.
TEST_F(BattleResultControllerTest, CardWithoutAnInventoryRecordIsLogged) {
  StartWithGoals(0);
  game::BattleCardControllerParent* row = AddCardRow();
  row->SetCard(0, 4301, game::PlayerItemManager::ConvertItemToBattleItem(*world(), 4301));
  row->AddUse(0);
  ASSERT_EQ(PlayerItemManager::GetItemAmount(*world(), 4301), 0);
  OpenResult(Mode::Win);
  EXPECT_TRUE(world().log.Contains(engine::LogLevel::Error, "Item consume Error! ID:4301 / amount:1"));
  ASSERT_NE(Record(), nullptr);
  EXPECT_EQ(Record()->clear_state, 2);
}

// The battle goals without cards and without recovery cards are judged on
// the card row.
TEST_F(BattleResultControllerTest, ItemGoalsAreJudgedOnTheCardRow) {
  struct Case {
    int rank_battle;
    int item_id;
    bool used;
    bool met;
  };
  const Case cases[] = {
      {3, 4001, false, true}, {3, 4001, true, false}, {5, 4301, true, true}, {5, 4001, true, false}};
  for (const Case& c : cases) {
    Fresh();
    PatchArea(kArea, {{"rankBattle", c.rank_battle}});
    StartBattle(kArea);
    game::BattleCardControllerParent* row = AddCardRow();
    const int battle_item = PlayerItemManager::ConvertItemToBattleItem(*world(), c.item_id);
    const auto* mst = world()->State<game::MasterTables>().Get<game::MstBattleItem>(battle_item);
    ASSERT_NE(mst, nullptr) << c.item_id;
    SCOPED_TRACE("rankBattle " + std::to_string(c.rank_battle) + ", item type " +
                 std::to_string(static_cast<int>(mst->type)) + (c.used ? ", used" : ""));
    row->SetCard(0, c.item_id, battle_item);
    if (c.used) row->AddUse(0);
    EXPECT_EQ(game::BattleResultController::GetRankBattleSuccess(*world(), Mode::Win), c.met);
    EXPECT_FALSE(game::BattleResultController::GetRankBattleSuccess(*world(), Mode::Lose));
  }
}

}  // namespace
