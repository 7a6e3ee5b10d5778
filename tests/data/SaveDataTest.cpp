/*
 * Exercises the record operations of SaveData in memory, without loading or saving a file. The
 * fixture fills the master tables of a TestWorld, and the tests then add items, battle results,
 * familiars, shop counts and presents and read the records back. Operations that look up master
 * rows take the World as an argument, so tables, records and captured log belong to one world.
 * Some tests work on the SaveData inside that world's GlobalData, others on a single record built
 * on the stack. Googletest makes a new fixture for each test, so no record or log line carries
 * over.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/SaveData.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// A World with the few master rows the record operations look up: items with
// a maximum of 99, quest 10000 with worlds 101 and 102, world 103 naming a
// quest that has no row, and familiar 200 whose default magic brings item 7101.
class SaveRecordsTest : public ::testing::Test {
 protected:
  // A refused table is a fatal failure here, and googletest then skips the test body, so no test
  // runs against half a set of tables.
  void SetUp() override {
    MasterTables& t = w->State<MasterTables>();
    ASSERT_TRUE(t.SetMaster("MstItem", R"([{"mst_id":7001,"maxamount":99},{"mst_id":7101,"maxamount":99},
                                            {"mst_id":4001,"maxamount":99}])"));
    ASSERT_TRUE(t.SetMaster("MstQuest", R"([{"mst_id":10000}])"));
    ASSERT_TRUE(t.SetMaster("MstWorld", R"([{"mst_id":101,"questId":10000},{"mst_id":102,"questId":10000},
                                             {"mst_id":103,"questId":55555}])"));
    // Results name only an area, so the quest is found by following the rows: area 10201 leads to
    // world 102 and on to quest 10000, while area 10301 leads to world 103 and stops at quest
    // 55555.
    ASSERT_TRUE(t.SetMaster("MstArea", R"([{"mst_id":10101,"worldId":101},{"mst_id":10102,"worldId":101},
                                            {"mst_id":10201,"worldId":102},{"mst_id":10301,"worldId":103}])"));
    // Familiar 300 has a row but names magic 99, which is not in MstTsukaimaMagic. It serves the
    // case where the look-up fails halfway.
    ASSERT_TRUE(t.SetMaster("MstTsukaima",
                            R"([{"mst_id":200,"default_magic":20011},{"mst_id":300,"default_magic":99}])"));
    ASSERT_TRUE(
        t.SetMaster("MstTsukaimaMagic", R"([{"mst_id":20011,"item_mst_id":7101,"tsukaima_mst_id":200}])"));
  }
  // Hands out a reference to the one SaveData in GlobalData, so a change made through one call is
  // seen by the next.
  SaveData& save() { return w->State<GlobalData>().SaveData; }

  testing_support::TestWorld w;
};

// Builds a battle result for one area. exp_max is not a parameter and keeps the record's own
// default, so a test that needs it sets it afterwards.
QuestAreaData Area(int id, int clear_state, int jewel_max, int play_count = 0, int win_count = 0) {
  QuestAreaData a;
  a.area_id = id;
  a.clear_state = clear_state;
  a.jewel_max = jewel_max;
  a.play_count = play_count;
  a.win_count = win_count;
  return a;
}

// A new record's lists are present and empty, which is a different state from absent. The two sets
// of volumes also differ: configData starts at 1, optionData at 0.
TEST_F(SaveRecordsTest, NewRecordsHaveTheirStartValues) {
  const SaveData& s = save();
  EXPECT_EQ(s.userData.userID, "");
  EXPECT_EQ(s.userData.userName, "");
  EXPECT_EQ(s.userData.saveDataVersion, "1.0.5");
  EXPECT_EQ(s.userData.tutorialState, TutorialState::None);
  EXPECT_EQ(s.configData.volumeSE, 1.0f);
  EXPECT_EQ(s.configData.volumeBGM, 1.0f);
  EXPECT_EQ(s.optionData.bgm_volume, 0.0f);
  ASSERT_TRUE(s.itemData.items_data.has_value());
  EXPECT_TRUE(s.itemData.items_data->empty());
  ASSERT_TRUE(s.shopData.purchasedProducts.has_value());
  EXPECT_FALSE(s.spEnemyLotData.isOpenSPEnemy);
  // The default loadout has battle items 4001 and 4002 in its second and third slots, unlike the
  // loadout made for a newly given familiar, whose three slots are 0.
  const PlayerEquipment e;
  EXPECT_EQ(
      (std::vector<int>{e.m_TsukaimaMstId, e.m_MagicMstId, e.m_SwordMstId, e.m_ArrowMstId, e.m_ShieldMstId,
                        e.m_BattleItemMstId1, e.m_BattleItemMstId2, e.m_BattleItemMstId3}),
      (std::vector<int>{100, 10011, 1001, 2001, 3001, 0, 4001, 4002}));
}

// AddItem returns what did not fit: 97 + 5 is 102, so 99 is stored and 3 comes back. SubItem
// returns 0 once the amount is taken, the shortfall as a negative number when too little is held
// (2 - 3 = -1, entry unchanged), and the full amount asked for when there is no entry.
TEST_F(SaveRecordsTest, ItemsAddUpToTheirMaximumAndSubtractAllOrNothing) {
  const struct {
    std::optional<int> held;  // none: no entry
    bool add;
    int amount;
    int result;
    std::optional<int> after;  // none: still no entry
  } kCases[] = {
      {97, true, 5, 3, 99}, {std::nullopt, true, 4, 0, 4}, {99, true, 1, 1, 99},
      {0, true, 99, 0, 99}, {2, false, 3, -1, 2},          {std::nullopt, false, 3, 3, std::nullopt},
      {2, false, 2, 0, 0},  {5, false, 2, 0, 3},
  };
  for (const auto& c : kCases) {
    ItemData items;
    // The starting entry is pushed directly, so the case does not depend on AddItem. Holding 0 and
    // having no entry are separate cases.
    if (c.held) items.items_data->push_back({7001, *c.held});
    const int result = c.add ? items.AddItem(*w, 7001, c.amount) : items.SubItem(7001, c.amount);
    EXPECT_EQ(result, c.result) << (c.add ? "add " : "sub ") << c.amount << " to " << c.held.value_or(-1);
    const ItemCoreData* entry = items.SearchItem(7001);
    // Presence is checked apart from the amount, because taking 2 from 2 keeps an entry with 0
    // while taking from nothing must not create one.
    ASSERT_EQ(entry != nullptr, c.after.has_value());
    if (entry) {
      EXPECT_EQ(entry->amount, *c.after) << (c.add ? "add " : "sub ") << c.amount;
    }
  }
}

// With no maximum to apply, all 1000 are stored and the returned remainder is 0. The item is kept,
// so this counts as a warning and not as an error.
TEST_F(SaveRecordsTest, ItemWithoutMasterRowIsStoredUncappedWithAWarning) {
  ItemData items;
  EXPECT_EQ(items.AddItem(*w, 5555, 1000), 0);
  ASSERT_NE(items.SearchItem(5555), nullptr);
  EXPECT_EQ(items.SearchItem(5555)->amount, 1000);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Warning, "item 5555 has no MstItem row"));
  EXPECT_EQ(w.log.Errors(), 0);
}

// A list can be absent after loading a file that lacks its key, so look-ups have to cope with that
// state and the first addition has to create the list.
TEST_F(SaveRecordsTest, AbsentListsReadAsEmptyAndAddingMakesThem) {
  SaveData& s = save();
  s.itemData.items_data.reset();
  s.questData.quests_data.reset();
  s.tsukaimaData.userTsukaimas.reset();
  s.playerEquipmentList.dataList.reset();
  s.presentReceivedTmpData.presentList.reset();
  s.shopData = {std::nullopt, std::nullopt, std::nullopt};
  s.battleData = {std::nullopt, std::nullopt};
  s.eventTalkData.playedEventList.reset();

  EXPECT_EQ(s.itemData.SearchItem(7001), nullptr);
  EXPECT_EQ(s.itemData.SubItem(7001, 1), 1);
  EXPECT_EQ(s.questData.SearchArea(10101), nullptr);
  EXPECT_EQ(s.presentReceivedTmpData.SearchPresent(1, 1), nullptr);

  s.itemData.AddItem(*w, 7001, 2);
  s.questData.AddQuestAreaData(*w, Area(10101, 2, 10, 1, 1));
  // Giving familiar 200 also files a loadout, so this one call has to create both userTsukaimas
  // and dataList, which were reset above.
  s.tsukaimaData.AddTsukaima(*w, 200);
  s.presentReceivedTmpData.AddPresent(1, 1);
  s.shopData.AddPlayTalkGroup(3);
  s.shopData.AddLookedProduct(4);
  s.shopData.AddPurchasedProducts(5, 1);
  s.battleData.AddDeadEnemy(6);
  s.battleData.AddDefeatEnemyCount(7, 2);
  s.eventTalkData.AddPlayedEvent(8);

  EXPECT_EQ(s.itemData.SearchItem(7001)->amount, 2);
  EXPECT_EQ(s.questData.SearchArea(10101)->clear_state, 2);
  EXPECT_NE(s.tsukaimaData.SearchTsukaima(200), nullptr);
  EXPECT_NE(s.playerEquipmentList.SearchPlayerEquipment(200), nullptr);
  EXPECT_NE(s.presentReceivedTmpData.SearchPresent(1, 1), nullptr);
  EXPECT_EQ(*s.shopData.playTalkGroupList, std::vector<int>{3});
  EXPECT_EQ(*s.shopData.lookedProducts, std::vector<int>{4});
  EXPECT_EQ(*s.shopData.purchasedProducts->Find(5), 1);
  EXPECT_EQ(*s.battleData.enemyDeadCountList->Find(6), 1);
  EXPECT_EQ(*s.battleData.enemyDefeatCountList->Find(7), 2);
  EXPECT_EQ(*s.eventTalkData.playedEventList, std::vector<int>{8});
}

// Counts are replaced and not summed: 3 plays followed by a result saying 4 gives 4, so the caller
// passes running totals. clear_state and jewel_max keep the larger of the stored and the new
// value.
TEST_F(SaveRecordsTest, MergingAResultCopiesCountsAndOnlyRaisesBestValues) {
  QuestData& q = save().questData;
  q.AddQuestAreaData(*w, Area(10101, 4, 50, 3, 2));
  q.AddQuestAreaData(*w, Area(10101, 1, 10, 4, 2));  // a lost battle with fewer jewels
  const QuestAreaData* a = q.SearchArea(10101);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->clear_state, 4);
  EXPECT_EQ(a->jewel_max, 50);
  EXPECT_EQ(a->play_count, 4);
  EXPECT_EQ(a->win_count, 2);
  // The pointer found earlier is read again after this merge. That works because a listed area is
  // updated in place; do not count on such a pointer once a new area has been added.
  q.AddQuestAreaData(*w, Area(10101, 5, 60, 5, 3));
  EXPECT_EQ(a->clear_state, 5);
  EXPECT_EQ(a->jewel_max, 60);
}

// The missing quest, world and area entries are all made from a single area result. The result
// alone does not open the world, so is_open stays false.
TEST_F(SaveRecordsTest, FirstResultInAWorldMakesItsEntriesWithTheWorldClosed) {
  QuestData& q = save().questData;
  q.AddQuestAreaData(*w, Area(10201, 2, 7));
  ASSERT_EQ(q.quests_data->size(), 1u);
  const QuestCoreData& quest = q.quests_data->front();
  EXPECT_EQ(quest.quest_id, 10000);
  ASSERT_EQ(quest.worlds_data->size(), 1u);
  EXPECT_EQ(quest.worlds_data->front().world_id, 102);
  EXPECT_FALSE(quest.worlds_data->front().is_open);
  ASSERT_EQ(quest.worlds_data->front().areas_data->size(), 1u);
  EXPECT_EQ(quest.worlds_data->front().areas_data->front().area_id, 10201);

  // Area 10101 belongs to world 101, also of quest 10000, so it joins the existing quest entry:
  // still one quest, now with two worlds.
  q.AddQuestAreaData(*w, Area(10101, 1, 0));  // another world of the same quest
  EXPECT_EQ(q.quests_data->size(), 1u);
  EXPECT_EQ(q.quests_data->front().worlds_data->size(), 2u);
}

// Source and target are the same entry here. The copy for comparison is taken after the first
// merge, so it shows the effect of the second one alone.
TEST_F(SaveRecordsTest, MergingTheStoredEntryItselfChangesNothing) {
  QuestData& q = save().questData;
  q.AddQuestAreaData(*w, Area(10101, 3, 20, 2, 1));
  const QuestData before = q;
  QuestAreaData* stored = q.SearchArea(10101);
  q.AddQuestAreaData(*w, *stored);
  EXPECT_EQ(q, before);
}

// Three calls account for the three errors. Area 99999 fails at the first look-up, while area
// 10301 and world 103 get as far as quest 55555. The list must stay empty, with no half-made quest
// entry left behind.
TEST_F(SaveRecordsTest, ResultsAndWorldsWithoutMasterRowsAreDroppedAndLogged) {
  QuestData& q = save().questData;
  q.AddQuestAreaData(*w, Area(99999, 2, 0));
  q.AddQuestAreaData(*w, Area(10301, 2, 0));  // its world's quest has no row
  QuestWorldData lost;
  lost.world_id = 103;
  q.AddQuestWorldData(*w, lost);
  EXPECT_TRUE(q.quests_data->empty());
  EXPECT_EQ(w.log.Errors(), 3);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "area 99999 has no MstArea row"));
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "quest 55555"));
}

// Worlds are not merged the way area results are. The first entry for world 101 wins, so the later
// one with is_open false does not close it again.
TEST_F(SaveRecordsTest, WorldEntryIsFiledUnderItsQuestOnce) {
  QuestData& q = save().questData;
  QuestWorldData world;
  world.world_id = 101;
  world.is_open = true;
  q.AddQuestWorldData(*w, world);
  world.is_open = false;
  q.AddQuestWorldData(*w, world);  // present already: dropped
  QuestWorldData other;
  other.world_id = 102;
  q.AddQuestWorldData(*w, other);
  ASSERT_EQ(q.quests_data->size(), 1u);
  ASSERT_EQ(q.quests_data->front().worlds_data->size(), 2u);
  EXPECT_TRUE(q.SearchWorld(101)->is_open);
  EXPECT_EQ(q.SearchQuest(10000)->SearchWorld(102)->world_id, 102);
}

// One call writes three records. Default magic 20011 goes into the loadout, and that magic's row
// names item 7101, of which one is added.
TEST_F(SaveRecordsTest, GivingAFamiliarAddsItsMagicItemLoadoutAndRecord) {
  SaveData& s = save();
  s.tsukaimaData.AddTsukaima(*w, 200);
  EXPECT_EQ(s.itemData.SearchItem(7101)->amount, 1);
  const PlayerEquipment* set = s.playerEquipmentList.SearchPlayerEquipment(200);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ((std::vector<int>{set->m_MagicMstId, set->m_SwordMstId, set->m_ArrowMstId, set->m_ShieldMstId,
                              set->m_BattleItemMstId1, set->m_BattleItemMstId2, set->m_BattleItemMstId3}),
            (std::vector<int>{20011, 1001, 2001, 3001, 0, 0, 0}));
  // The familiar just given also becomes the current one.
  EXPECT_EQ(s.playerEquipmentList.currentTsukaima, 200);
  ASSERT_EQ(s.tsukaimaData.userTsukaimas->size(), 1u);
  EXPECT_EQ(s.tsukaimaData.userTsukaimas->front(), (UserTsukaima{200, 0, 0.0f, 0, 0, 0}));
}

TEST_F(SaveRecordsTest, GivingAnOwnedOrUnknownFamiliarChangesNothing) {
  SaveData& s = save();
  s.tsukaimaData.AddTsukaima(*w, 200);
  // No familiar in the tables has id 7, so a call that wrongly made 200 current again would show
  // up in the comparison.
  s.playerEquipmentList.currentTsukaima = 7;
  const SaveData before = s;
  // Familiar 300 is the case that needs all look-ups done before the first write: its own row is
  // found, its magic's is not, and nothing may be left half given.
  for (int id : {200, 300, 999}) {  // owned; default magic without row; no familiar row
    s.tsukaimaData.AddTsukaima(*w, id);
    EXPECT_TRUE(s.SameRecords(before)) << id;
  }
}

// A familiar has at most one loadout through this call, and the first stays: sword 1005 is kept
// and 1009 is lost.
TEST_F(SaveRecordsTest, SecondLoadoutForTheSameFamiliarIsDropped) {
  PlayerEquipmentList list;
  PlayerEquipment first;
  first.m_TsukaimaMstId = 200;
  first.m_SwordMstId = 1005;
  PlayerEquipment second = first;
  second.m_SwordMstId = 1009;
  list.AddPlayerEquipment(first);
  list.AddPlayerEquipment(second);
  ASSERT_EQ(list.dataList->size(), 1u);
  EXPECT_EQ(list.dataList->front().m_SwordMstId, 1005);
}

// An amount above zero is added to the stored count, and zero or less leaves it alone: 3, then 3 +
// 2 = 5, unchanged by 0 and -4, then 5 + 1 = 6.
TEST_F(SaveRecordsTest, PurchasedCountsNeverFall) {
  const struct {
    int count;
    int after;
  } kSteps[] = {{3, 3}, {2, 5}, {0, 5}, {-4, 5}, {1, 6}};
  ShopData shop;
  for (const auto& step : kSteps) {
    shop.AddPurchasedProducts(40, step.count);
    EXPECT_EQ(*shop.purchasedProducts->Find(40), step.after) << "adding " << step.count;
  }
  shop.AddPurchasedProducts(41, -2);  // a new line-up takes the count as given
  EXPECT_EQ(*shop.purchasedProducts->Find(41), -2);
}

// A repeated id is ignored and keeps its first position, so 5, 3, 5, 9, 3 is stored as 5, 3, 9.
TEST_F(SaveRecordsTest, IdListsTakeEachIdOnceInOrder) {
  ShopData shop;
  EventTalkData talk;
  for (int id : {5, 3, 5, 9, 3}) {
    shop.AddPlayTalkGroup(id);
    shop.AddLookedProduct(id);
    talk.AddPlayedEvent(id);
  }
  const std::vector<int> expected{5, 3, 9};
  EXPECT_EQ(*shop.playTalkGroupList, expected);
  EXPECT_EQ(*shop.lookedProducts, expected);
  EXPECT_EQ(*talk.playedEventList, expected);
}

// The same battle is added twice, so enemy 3 goes from 1 to 2 and enemy 5 from 2 to 4.
TEST_F(SaveRecordsTest, DefeatAndDeathCountsAddUpInFirstSeenOrder) {
  BattleData b;
  const std::map<int, int> battle{{3, 1}, {5, 2}};
  b.AddDefeatEnemy(&battle);
  b.AddDefeatEnemy(&battle);
  // A null map is accepted and adds nothing, so the counts below are those of the two battles.
  const std::map<int, int>* missing = nullptr;
  b.AddDefeatEnemy(missing);
  std::vector<std::pair<int, int>> counts(b.enemyDefeatCountList->begin(), b.enemyDefeatCountList->end());
  EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{3, 2}, {5, 4}}));

  // An empty map must not turn an absent list into a present, empty one, because the two are
  // different states of the record.
  BattleData untouched{std::nullopt, std::nullopt};
  const std::map<int, int> none;
  untouched.AddDefeatEnemy(&none);
  EXPECT_FALSE(untouched.enemyDefeatCountList.has_value());

  b.AddDeadEnemy(9);
  b.AddDeadEnemy(9);
  EXPECT_EQ(*b.enemyDeadCountList->Find(9), 2);
}

// Id and type together identify a present. The second (1, 2) is dropped, while (1, 3) shares the
// id and is still kept.
TEST_F(SaveRecordsTest, ReceivedPresentsAreKeptOncePerIdAndType) {
  PresentReceivedTmpData p;
  p.AddPresent(1, 2);
  p.AddPresent(1, 2);
  p.AddPresent(1, 3);
  EXPECT_EQ(p.presentList->size(), 2u);
  ASSERT_NE(p.SearchPresent(1, 3), nullptr);
  EXPECT_EQ(p.SearchPresent(1, 3)->present_type, 3);
  EXPECT_EQ(p.SearchPresent(2, 2), nullptr);
}

// The three setters get a lower, a higher and an equal value in turn: 2 against 3 is ignored, 31
// replaces 30, and 8 leaves 8.
TEST_F(SaveRecordsTest, HighValueSettersOnlyRaise) {
  QuestAreaData a = Area(1, 3, 30);
  a.exp_max = 8;
  a.SetHighClearState(2);
  a.SetHighJewelMax(31);
  a.SetHighExpMax(8);
  EXPECT_EQ(a.clear_state, 3);
  EXPECT_EQ(a.jewel_max, 31);
  EXPECT_EQ(a.exp_max, 8);
  // The total is the sum of the last three values, 2 + 3 + 4 = 9; the leading 1 is not part of it.
  EXPECT_EQ((UserTsukaima{1, 0, 0.0f, 2, 3, 4}).GetTotalLevel(), 9);
}

}  // namespace
}  // namespace game
