#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Json.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "tests/battle/result/ResultTestWorld.h"

namespace {

using game::PlayerItemManager;
using result_test::Mode;
using result_test::ResultState;

class BattleResultControllerTest : public result_test::ResultBattle {
 protected:
  // Area 10101 (a normal quest's world) with its goals set so that exactly
  // `goals` of the three hold for a won battle.
  void StartWithGoals(int goals) {
    nlohmann::json patch = {{"rankBattle", 1}, {"rankDamage", 100000}, {"rankTime", 100000}};
    if (goals < 3) patch["rankTime"] = 0;
    if (goals < 2) patch["rankDamage"] = -1;
    if (goals < 1) patch["rankBattle"] = 0;
    PatchArea(kArea, patch);
    StartBattle(kArea);
  }
  void Gather(int jewels, int orbs) {
    player()->AddJewel(jewels);
    player()->AddExp(orbs);
  }
  game::QuestAreaData* Record() { return game::PlayerQuestManager::GetAreaData(*world(), kArea); }
  void SeedRecord(int clear_state, int jewel_max, int exp_max) {
    game::QuestAreaData r;
    r.area_id = kArea;
    r.clear_state = clear_state;
    r.jewel_max = jewel_max;
    r.exp_max = exp_max;
    r.play_count = 1;
    game::PlayerQuestManager::AddAreaData(*world(), r);
  }
  // The battle scene's card row (a fresh one when the scene has none).
  game::BattleCardControllerParent* AddCardRow() {
    if (auto* row = game::BattleCardControllerParent::Instance(*world())) return row;
    return world()->CreateObject("CardRow")->AddComponent<game::BattleCardControllerParent>();
  }
  static constexpr int kArea = 10101;
};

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

// One save, made before the first window shows; a second Create or
// StartResult changes nothing.
TEST_F(BattleResultControllerTest, SavesOnceBeforeTheFirstWindowAndOpensOnce) {
  StartWithGoals(0);
  Gather(10, 0);
  std::filesystem::remove(SavePath());
  game::BattleResultController::Create(*world(), Mode::Win, [this] { ++finished; });
  game::BattleResultController::Create(*world(), Mode::Win, [this] { ++finished; });
  const int jewel_before = PlayerItemManager::TotalJewel(*world());
  bool saved_before_window = false;
  ASSERT_TRUE(world()->RunUntil(
      [&] {
        if (result() && result()->Window1() && result()->Window1()->object().activeInHierarchy() &&
            !saved_before_window)
          saved_before_window = std::filesystem::exists(SavePath());
        return result() && result()->state() == ResultState::Result1;
      },
      60));
  EXPECT_TRUE(saved_before_window);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(PlayerItemManager::TotalJewel(*world()) - jewel_before, 10);
  // Nothing more is written: not by a second Create, a second StartResult or the windows.
  std::filesystem::remove(SavePath());
  game::BattleResultController::Create(*world(), Mode::Win, [this] { ++finished; });
  result()->StartResult(Mode::Win, [this] { finished += 100; });
  world()->RunFrames(5);
  int results = 0;
  for (engine::SceneObject* root : world()->roots())
    if (root->GetComponent<game::BattleResultController>()) ++results;
  EXPECT_EQ(results, 1);
  EXPECT_EQ(PlayerItemManager::TotalJewel(*world()) - jewel_before, 10);
  TapThrough();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(result()->state(), ResultState::End);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

// The window sequence ignores a repeated tap and late finishes.
TEST_F(BattleResultControllerTest, WindowOperationsActOnlyInTheirState) {
  StartWithGoals(0);
  OpenResult(Mode::Lose);
  game::BattleResultController* r = result();
  r->FinishResult1();
  r->CloseResult2();
  EXPECT_EQ(r->state(), ResultState::Result1);
  EXPECT_TRUE(r->Window1()->object().activeSelf());
  EXPECT_FALSE(r->Window2()->object().activeSelf());
  ASSERT_TRUE(result_test::TapResultWindow(*world()));
  EXPECT_EQ(r->state(), ResultState::Result1to2);
  r->CloseResult1();
  EXPECT_EQ(r->state(), ResultState::Result1to2);
  ASSERT_TRUE(world()->RunUntil([&] { return r->state() == ResultState::Result2; }, 120));
  EXPECT_FALSE(r->Window1()->object().activeSelf());
  EXPECT_TRUE(r->Window2()->object().activeSelf());
  ASSERT_TRUE(result_test::TapResultWindow(*world()));
  ASSERT_TRUE(world()->RunUntil([&] { return finished == 1; }, 120));
  EXPECT_EQ(r->state(), ResultState::End);
  EXPECT_FALSE(r->Window2()->object().activeSelf());
}

}  // namespace
