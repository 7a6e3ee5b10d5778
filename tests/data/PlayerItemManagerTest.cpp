/*
 * Drives the static item functions against a test world: adding up to a cap, subtracting all or
 * nothing, handing out reward groups, and working out lists of magics, familiars and battle cards
 * from the inventory. The first fixture loads small master tables and records analytics into
 * events, so tests can check what was sent as well as what is held. The second instantiates the
 * service and dialog templates and runs the world, to follow a reward from the inventory to its
 * popups. Master rows are loaded before items are added, since the cap of a stack comes from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/resource/Resources.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/story/RewardGetter.h"
#include "tests/support/RecordingAnalytics.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using Events = testing_support::AnalyticsEvents;
using testing_support::RecordingAnalytics;

class PlayerItemManagerTest : public ::testing::Test {
 protected:
  PlayerItemManagerTest() {
    engine::Analytics::Replace(*w, std::make_unique<RecordingAnalytics>(events));
    Load("MstItem", R"([
      {"mst_id": 1001, "type": 1, "maxamount": 99999999}, {"mst_id": 1002, "type": 2, "maxamount": 99999999},
      {"mst_id": 1004, "type": 4, "maxamount": 99999999}, {"mst_id": 2001, "type": 5, "maxamount": 999},
      {"mst_id": 4001, "type": 6, "maxamount": 99}, {"mst_id": 4002, "type": 6, "maxamount": 99},
      {"mst_id": 5000, "type": 7, "maxamount": 1}, {"mst_id": 5200, "type": 7, "maxamount": 1},
      {"mst_id": 7001, "type": 9, "maxamount": 1}, {"mst_id": 7002, "type": 9, "maxamount": 1},
      {"mst_id": 8001, "type": 10, "maxamount": 1}, {"mst_id": 11011, "type": 12, "maxamount": 1}])");
    // 1002 stands before 1001, which makes table order differ from id order; the basic magic test
    // relies on this.
    Load("MstBasicMagic", R"([
      {"mst_id": 1002, "magic_type": 1, "item_id": 7002}, {"mst_id": 1001, "magic_type": 1, "item_id": 7001},
      {"mst_id": 2001, "magic_type": 2, "item_id": 8001}, {"mst_id": 3001, "magic_type": 3, "item_id": 9001}])");
    Load("MstTsukaimaMagic", R"([
      {"mst_id": 10011, "item_mst_id": 11011, "tsukaima_mst_id": 100, "category": 2},
      {"mst_id": 10101, "item_mst_id": 4001, "tsukaima_mst_id": 100, "category": 1}])");
    Load("MstBattleItem", R"([{"mst_id": 4101, "item_id": 4001}, {"mst_id": 4102, "item_id": 4002}])");
    Load("MstTsukaima", R"([{"mst_id": 100, "original_item_id": 5000, "default_magic": 10011},
                            {"mst_id": 200, "original_item_id": 5200}])");
    // A row of group 8 separates the two rows of group 7, so collecting a group has to go on past
    // the first row that does not match.
    Load("MstReward", R"([{"mst_id": 1, "group_id": 7, "item_id": 4001, "amount": 3},
                          {"mst_id": 2, "group_id": 8, "item_id": 2001, "amount": 1},
                          {"mst_id": 3, "group_id": 7, "item_id": 1001, "amount": 500}])");
  }

  // ASSERT_TRUE needs a function returning void and cannot stand in the constructor itself. A
  // failure leaves only this helper and the constructor goes on, but googletest then skips the
  // test body.
  void Load(std::string_view table, std::string_view json) {
    ASSERT_TRUE(w->State<MasterTables>().SetMaster(table, json)) << table;
  }
  SaveData& save() { return w->State<GlobalData>().SaveData; }
  void Hold(int id, int amount) { save().itemData.AddItem(*w, id, amount); }
  // Gives -1 for a missing entry to tell it from an entry at amount 0; GetItemAmount reads a
  // missing entry as 0.
  int Held(int id) {
    const ItemCoreData* e = save().itemData.SearchItem(id);
    return e ? e->amount : -1;
  }

  testing_support::TestWorld w;
  Events events;
};

TEST_F(PlayerItemManagerTest, StoneAmountIsTheServersCountWhateverTheInventoryHolds) {
  struct Case {
    int coin, free_coin, stored_stones, expected;
  };
  // The answer is Coin plus FreeCoin: 5 and 7 give 12 with or without 40 stored stones, and no
  // coins give 0 despite them.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{5, 7, 0, 12}, Case{5, 7, 40, 12}, Case{0, 0, 40, 0}}) {
    auto& global = w->State<GlobalData>();
    global.Coin = c.coin;
    global.FreeCoin = c.free_coin;
    // The inventory is not reset between cases, so the last case adds to the stones of the one
    // before; the expected values do not depend on it.
    if (c.stored_stones > 0) Hold(1002, c.stored_stones);
    EXPECT_EQ(PlayerItemManager::GetItemAmount(*w, 1002), c.expected) << c.coin << "+" << c.free_coin;
  }
  EXPECT_EQ(PlayerItemManager::GetItemAmount(*w, 4001), 0) << "no entry reads as 0";
}

TEST_F(PlayerItemManagerTest, AddingSendsItemGetWithTheRequestedAmountEvenWhenTheStackIsFull) {
  struct Case {
    int held;  // -1: no entry
    int add, expected_amount, expected_cut;
  };
  // AddItem returns what did not fit. Item 4001 is capped at 99, so 97 + 5 = 102 is cut by 3, and
  // a full stack gives back the whole 10.
  for (const Case& c : {Case{-1, 10, 10, 0}, Case{97, 5, 99, 3}, Case{99, 10, 99, 10}}) {
    save().itemData = ItemData{};
    events.clear();
    if (c.held >= 0) Hold(4001, c.held);
    EXPECT_EQ(PlayerItemManager::AddItem(*w, 4001, c.add), c.expected_cut);
    EXPECT_EQ(Held(4001), c.expected_amount);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "item_get");
    // The event carries the amount asked for: for 97 + 5 it says 5, although just 2 were stored.
    EXPECT_EQ(events[0].second, (engine::EventPairs{{"item_4001", std::to_string(c.add)}}));
  }
}

TEST_F(PlayerItemManagerTest, JewelsAndOrbsAreAddedWithoutAnEvent) {
  PlayerItemManager::AddJewel(*w, 10);
  PlayerItemManager::AddExpOrb(*w, 25);
  EXPECT_EQ(PlayerItemManager::TotalJewel(*w), 10);
  EXPECT_EQ(PlayerItemManager::TotalExpOrb(*w), 25);
  EXPECT_TRUE(events.empty());
}

TEST_F(PlayerItemManagerTest, SubtractingTakesAllOrNothingAndOnlyATakenAmountSendsItemConsume) {
  struct Case {
    int held;  // -1: no entry
    int sub, expected_result, expected_amount;
    bool event;
  };
  // SubItem returns 0 when the amount was taken, -1 when the entry holds too little, and the
  // requested amount when there is no entry, here 3. Taking 2 from 2 leaves the entry in place at
  // 0, so Held gives 0 and not -1.
  for (const Case& c : {Case{5, 2, 0, 3, true}, Case{5, 6, -1, 5, false}, Case{-1, 3, 3, -1, false},
                        Case{2, 2, 0, 0, true}}) {
    save().itemData = ItemData{};
    if (c.held >= 0) Hold(2001, c.held);
    events.clear();
    EXPECT_EQ(PlayerItemManager::SubItem(*w, 2001, c.sub), c.expected_result) << c.held << "-" << c.sub;
    EXPECT_EQ(Held(2001), c.expected_amount);
    if (c.event) {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_EQ(events[0].first, "item_consume");
      EXPECT_EQ(events[0].second, (engine::EventPairs{{"item_2001", std::to_string(c.sub)}}));
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
}

TEST_F(PlayerItemManagerTest, RewardGroupAddsEveryRowOfTheGroupInTableOrder) {
  PlayerItemManager::GetReward(*w, 7);
  EXPECT_EQ(Held(4001), 3);
  EXPECT_EQ(Held(1001), 500);
  EXPECT_EQ(Held(2001), -1);
  ASSERT_EQ(events.size(), 2u);
  // Events follow the rows of the group: item 4001 from the first row, then 1001 from the third.
  EXPECT_EQ(events[0].second, (engine::EventPairs{{"item_4001", "3"}}));
  EXPECT_EQ(events[1].second, (engine::EventPairs{{"item_1001", "500"}}));

  events.clear();
  PlayerItemManager::GetReward(*w, 99);
  EXPECT_TRUE(events.empty()) << "a group without rows adds nothing";
  // With a third argument the number is an item id and not a group: four of item 2001 are added.
  PlayerItemManager::GetReward(*w, 2001, 4);
  EXPECT_EQ(Held(2001), 4);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(PlayerItemManagerTest, BasicMagicListIsNullWithoutAHeldItemAndKeepsTableOrder) {
  // With nothing held the result has no value, rather than being an empty vector, so a caller must
  // test it before use.
  EXPECT_FALSE(PlayerItemManager::GetBasicMagicItemIDs(*w, BasicMagicType::Sword).has_value());
  Hold(7001, 1);
  Hold(7002, 1);
  Hold(8001, 0);  // an entry at amount 0 is not held
  // The list holds master ids of the magics, not item ids: items 7001 and 7002 lead to 1001 and
  // 1002, in the order of the table and not of adding.
  EXPECT_EQ(PlayerItemManager::GetBasicMagicItemIDs(*w, BasicMagicType::Sword),
            (std::vector<int>{1002, 1001}));
  EXPECT_FALSE(PlayerItemManager::GetBasicMagicItemIDs(*w, BasicMagicType::Arrow).has_value());
}

TEST_F(PlayerItemManagerTest, FamiliarMagicListTakesOnlyHeldMagicsOfTheFamiliar) {
  EXPECT_FALSE(PlayerItemManager::GetTsukaimaMagicIDs(*w, 100).has_value());
  Hold(11011, 1);
  Hold(4001, 1);  // the item of a skill, not a magic
  // Both magic rows of familiar 100 have a held item, yet just 10011 is returned. Familiar 200 has
  // no row there and gets no value below.
  EXPECT_EQ(PlayerItemManager::GetTsukaimaMagicIDs(*w, 100), (std::vector<int>{10011}));
  EXPECT_FALSE(PlayerItemManager::GetTsukaimaMagicIDs(*w, 200).has_value());
}

TEST_F(PlayerItemManagerTest, UngainedFamiliarItemsCountWhateverTheirAmount) {
  Hold(5200, 0);
  Hold(4001, 2);
  Hold(5000, 1);
  // Follows the order in which the items were added, and 5200 counts even at amount 0. Item 4001
  // is no familiar's original_item_id and is passed over.
  EXPECT_EQ(PlayerItemManager::GetUngainedTsukaimas(*w), (std::vector<int>{5200, 5000}));
  // Once familiar 100 is owned, its item 5000 drops out of the list although it is still in the
  // inventory.
  save().tsukaimaData.AddTsukaima(*w, 100);
  EXPECT_EQ(PlayerItemManager::GetUngainedTsukaimas(*w), (std::vector<int>{5200}));
  EXPECT_TRUE(PlayerItemManager::IsTsukaimaItem(*w, 5000));
  EXPECT_FALSE(PlayerItemManager::IsTsukaimaItem(*w, 4001));
}

TEST_F(PlayerItemManagerTest, BattleCardsAreTheInventoryEntriesThemselves) {
  Hold(4002, 0);
  Hold(2001, 3);
  Hold(4001, 2);
  const auto cards = PlayerItemManager::GetBattleCards(*w);
  ASSERT_EQ(cards.size(), 2u);
  // Compared as pointers: the cards refer to entries inside itemData, so they are good only while
  // those entries stay where they are. An entry at amount 0 is included.
  EXPECT_EQ(cards[0], save().itemData.SearchItem(4002));
  EXPECT_EQ(cards[1], save().itemData.SearchItem(4001));
  EXPECT_EQ(PlayerItemManager::ConvertItemToBattleItem(*w, 4002), 4102);
  // Both conversions answer 0 when MstBattleItem has no matching row; 2001 is held but is no
  // battle item.
  EXPECT_EQ(PlayerItemManager::ConvertItemToBattleItem(*w, 2001), 0);
  EXPECT_EQ(PlayerItemManager::ConvertBattleItemToItem(*w, 4101), 4001);
  EXPECT_EQ(PlayerItemManager::ConvertBattleItemToItem(*w, 9999), 0);
}

// Reward hand-out with the persistent services of the initial scene: the
// items are added first, then each row becomes one popup, in table order.
class PlayerItemManagerRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* path : {"System/Services", "System/Dialogs"}) {
      auto tmpl = w->resources().LoadTemplate(path);
      ASSERT_TRUE(tmpl) << path;
      w->Instantiate(*tmpl);
    }
    ASSERT_NE(RewardGetter::Instance(*w), nullptr);
    auto& t = w->State<MasterTables>();
    ASSERT_TRUE(
        t.SetMaster("MstItem", R"([{"mst_id": 1001, "name": "Jewel", "type": 1, "maxamount": 99999999},
        {"mst_id": 2001, "name": "Herb", "type": 5, "maxamount": 999},
        {"mst_id": 4001, "name": "Potion", "type": 6, "maxamount": 99}])"));
    ASSERT_TRUE(t.SetMaster("MstReward", R"([{"mst_id": 1, "group_id": 7, "item_id": 4001, "amount": 3},
        {"mst_id": 2, "group_id": 8, "item_id": 2001, "amount": 1},
        {"mst_id": 3, "group_id": 7, "item_id": 1001, "amount": 500}])"));
  }
  // Closes every popup in turn and gives "<name> x<amount>" of each.
  std::vector<std::string> ShowAll() {
    std::vector<std::string> out;
    // The bound stops a popup that keeps coming back from looping forever; the usual way out is
    // the break, once no further popup reaches WAIT within the limit.
    for (int guard = 0; guard < 10; ++guard) {
      RewardDialog* shown = nullptr;
      const bool any = w->RunUntil(
          [&] {
            // Reset on each check, as a popup found in an earlier step may be gone by now.
            shown = nullptr;
            for (engine::SceneObject* child : DialogRoot::Instance(*w)->object().children())
              if (auto* d = child->GetComponent<RewardDialog>(); d && !d->IsFinished()) shown = d;
            return shown != nullptr && shown->State() == RewardDialog::STATE::WAIT;
          },
          120);
      if (!any) break;
      out.push_back(shown->item_name->text + " " + shown->amount_text->text);
      // The dialog may be destroyed while the world runs after OK. The Ref then tests false, and
      // because it is tested first, IsFinished is not called on a dead dialog.
      const engine::Ref<engine::SceneObject> obj(&shown->object());
      shown->OnButtonOK();
      EXPECT_TRUE(w->RunUntil([&] { return !obj || shown->IsFinished(); }, 60));
    }
    return out;
  }
  // Gives 0 for an item without an entry, where the helper of the same name in the other fixture
  // gives -1.
  int Held(int id) { return PlayerItemManager::GetItemAmount(*w, id); }

  testing_support::GameWorld w;
};

TEST_F(PlayerItemManagerRewardTest, GroupRowsAreAddedThenShownOneByOneInTableOrder) {
  PlayerItemManager::GetReward(*w, 7);
  EXPECT_EQ(Held(4001), 3) << "added before any popup shows";
  EXPECT_EQ(Held(1001), 500);
  // The popups are closed one after another here, after the amounts were checked, and their order
  // is that of the group's rows.
  EXPECT_EQ(ShowAll(), (std::vector<std::string>{"Potion x3", "Jewel x500"}));
  EXPECT_EQ(Held(2001), 0);
}

TEST_F(PlayerItemManagerRewardTest, SingleItemAndEmptyGroup) {
  PlayerItemManager::GetReward(*w, 99);
  EXPECT_FALSE(RewardGetter::Instance(*w)->IsShowing()) << "an empty group queues nothing to show";
  PlayerItemManager::GetReward(*w, 2001, 4);
  EXPECT_EQ(Held(2001), 4);
  EXPECT_EQ(ShowAll(), (std::vector<std::string>{"Herb x4"}));
}

}  // namespace
}  // namespace game
