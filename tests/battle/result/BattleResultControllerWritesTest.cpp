#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/SaveRecords.h"
#include "game/data/TsukaimaManager.h"
#include "tests/battle/result/BattleResultControllerTestSupport.h"

namespace {

using game::PlayerItemManager;
using result_controller_test::BattleResultControllerTest;
using result_test::Mode;
using result_test::ResultState;

// The tutorial battle writes the jewels, the orbs, the lottery, the kills
// and its step, and nothing else.
TEST_F(BattleResultControllerTest, TutorialWritesRewardsLotteryKillsAndItsStepOnly) {
  PatchArea(kArea, {{"rankBattle", 1}, {"rankDamage", 100000}, {"rankTime", 100000}});
  StartBattle(kArea, /*tutorial=*/true);
  Gather(100, 33);
  player()->AddTreasure(2001, 1);
  const int tsukaima_id = player()->TsukaimaObject()->GetMstId();
  const game::UserTsukaima* user = game::TsukaimaManager::GetUserTsukaima(*world(), tsukaima_id);
  const float friendly_before = user ? user->friendly : 0;
  const int drop_before = PlayerItemManager::GetItemAmount(*world(), 2001);
  const int jewel_before = PlayerItemManager::TotalJewel(*world());
  const int lot_before = save().spEnemyLotData.lotValue;
  OpenResult(Mode::Win);
  EXPECT_EQ(save().userData.tutorialState, game::TutorialState::TowerGet);
  EXPECT_EQ(PlayerItemManager::TotalJewel(*world()) - jewel_before, 150);
  const auto* area = world()->State<game::MasterTables>().Get<game::MstArea>(kArea);
  EXPECT_EQ(save().spEnemyLotData.lotValue, lot_before + area->lotupWin);
  EXPECT_EQ(Record(), nullptr);
  EXPECT_EQ(PlayerItemManager::GetItemAmount(*world(), 2001), drop_before);
  if (user) {
    EXPECT_EQ(user->friendly, friendly_before);
  }
  EXPECT_FALSE(world().log.Contains(engine::LogLevel::Info, "af_level_achieved"));
}

// A won battle outside the tutorial: the friendship rises (held at 1000),
// drops are added one each, used cards are taken from the inventory and a
// slot whose item ran out is emptied in every equipment set.
TEST_F(BattleResultControllerTest, WritesFriendshipDropsItemUseAndEmptiedSlots) {
  StartWithGoals(0);
  const int tsukaima_id = player()->TsukaimaObject()->GetMstId();
  game::UserTsukaima* user = game::TsukaimaManager::GetUserTsukaima(*world(), tsukaima_id);
  ASSERT_NE(user, nullptr);
  user->friendly = 999.5f;
  player()->AddTreasure(2001, 1);
  player()->AddTreasure(2001, 1);
  const int drop_before = PlayerItemManager::GetItemAmount(*world(), 2001);
  // 4001 held 1 and used once: used up; 4002 held 3, used 2; 4003 held 1, used 2.
  for (int id : {4001, 4002, 4003}) {
    const int held = PlayerItemManager::GetItemAmount(*world(), id);
    if (held > 0) PlayerItemManager::SubItem(*world(), id, held);
  }
  PlayerItemManager::AddItem(*world(), 4001, 1);
  PlayerItemManager::AddItem(*world(), 4002, 3);
  PlayerItemManager::AddItem(*world(), 4003, 1);
  game::BattleCardControllerParent* row = AddCardRow();
  row->SetCard(0, 4001, game::PlayerItemManager::ConvertItemToBattleItem(*world(), 4001));
  row->SetCard(1, 4002, game::PlayerItemManager::ConvertItemToBattleItem(*world(), 4002));
  row->SetCard(2, 4003, game::PlayerItemManager::ConvertItemToBattleItem(*world(), 4003));
  row->AddUse(0);
  row->AddUse(1);
  row->AddUse(1);
  row->AddUse(2);
  row->AddUse(2);
  auto sets = game::PlayerEquipmentManager::GetEquipmentList(*world());
  ASSERT_FALSE(sets.empty());
  sets[0].m_BattleItemMstId1 = 4001;
  sets[0].m_BattleItemMstId2 = 4002;
  sets[0].m_BattleItemMstId3 = 4003;
  OpenResult(Mode::Win);
  EXPECT_EQ(user->friendly, 1000.0f);
  EXPECT_EQ(PlayerItemManager::GetItemAmount(*world(), 2001), drop_before + 2);
  EXPECT_EQ(PlayerItemManager::GetItemAmount(*world(), 4001), 0);
  EXPECT_EQ(PlayerItemManager::GetItemAmount(*world(), 4002), 1);
  EXPECT_EQ(PlayerItemManager::GetItemAmount(*world(), 4003), 1);  // fewer held than used: nothing taken
  EXPECT_EQ(sets[0].m_BattleItemMstId1, 0);
  EXPECT_EQ(sets[0].m_BattleItemMstId2, 4002);
  EXPECT_EQ(sets[0].m_BattleItemMstId3, 4003);
}

}  // namespace
