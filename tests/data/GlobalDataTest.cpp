#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/SaveCipher.h"
#include "game/frame/SceneControl.h"
#include "game/menus/Scene_ToEnding.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

TEST(MenuGameData, FirstReadHasItsStartValues) {
  testing_support::TestWorld w;
  const MenuGameData& m = MenuGameData::Instance(*w);
  EXPECT_EQ(m.SelectedQuestID, 10000);
  EXPECT_EQ(m.SelectedWorldID, 0);
  EXPECT_EQ(m.SelectedAreaID, 0);
  EXPECT_EQ(m.LastPlayedWorldID, 0);
  EXPECT_EQ(m.LastClearedArea, 0);
  EXPECT_EQ(m.SelectedAreaClearState, 0);
  EXPECT_FALSE(m.IsPlayQuestClear);
  EXPECT_FALSE(m.summonerDatas.has_value());
  EXPECT_FALSE(m.IsTutorial);
  EXPECT_FALSE(m.IsAppleDefeat);
  EXPECT_EQ(&MenuGameData::Instance(*w), &m);  // one instance per World
}

TEST(GlobalData, GetCoinIsBothStoneCounts) {
  const struct {
    int coin;
    int free_coin;
    int sum;
  } kCases[] = {{0, 0, 0}, {5, 7, 12}, {0, 3, 3}, {INT_MAX, 1, INT_MAX}};
  testing_support::TestWorld w;
  GlobalData& g = w->State<GlobalData>();
  EXPECT_EQ(g.GetCoin(), 0);  // before any server answer
  for (const auto& c : kCases) {
    g.Coin = c.coin;
    g.FreeCoin = c.free_coin;
    EXPECT_EQ(g.GetCoin(), c.sum) << c.coin << " + " << c.free_coin;
  }
}

TEST(GlobalData, StartsWithANewSaveAndNoServerFacts) {
  testing_support::TestWorld w;
  const GlobalData& g = w->State<GlobalData>();
  EXPECT_TRUE(g.SaveData.SameRecords(game::SaveData(*w)));
  EXPECT_FALSE(g.IsOffline);
  EXPECT_FALSE(g.IsInfoSpEnemy);
  EXPECT_FALSE(g.IsDefeatSpEnemy);
  EXPECT_FALSE(g.ClearSpEnemyData.has_value());
  EXPECT_TRUE(g.presentList.empty());
  EXPECT_EQ(g.SaveData.filepath(), w->files().PersistentDir() / "game.sav");
}

TEST(GlobalData, UnsavedChangeIsGoneAfterTheNextLoad) {
  testing_support::TestWorld w;
  w->settings().Set(SaveCipher::kKeyPhraseSetting, "test-key-phrase-made-up");
  w->settings().Set(SaveCipher::kIvPhraseSetting, "iv-only");
  ASSERT_TRUE(w->State<MasterTables>().SetMaster("MstItem", R"([{"mst_id":7001,"maxamount":99}])"));
  SaveData& s = w->State<GlobalData>().SaveData;
  ASSERT_EQ(s.Load(), SaveData::LoadResult::NewGame);
  s.itemData.AddItem(*w, 7001, 10);
  s.userData.tutorialState = TutorialState::Finished;
  ASSERT_EQ(s.Load(), SaveData::LoadResult::Loaded);
  EXPECT_EQ(s.itemData.SearchItem(7001)->amount, 1);
  EXPECT_EQ(s.userData.tutorialState, TutorialState::None);
  EXPECT_EQ(&s, &w->State<GlobalData>().SaveData);  // the same object, filled again
}

TEST(GlobalData, TwoWorldsShareNothing) {
  testing_support::TestWorld a;
  testing_support::TestWorld b;
  a->State<GlobalData>().Coin = 5;
  MenuGameData::Instance(*a).SelectedAreaID = 10101;
  EXPECT_EQ(b->State<GlobalData>().Coin, 0);
  EXPECT_EQ(MenuGameData::Instance(*b).SelectedAreaID, 0);
}

TEST(Scene_ToEnding, RelayStartsTheEndingBattleAndRestoreBringsTheSelectionBack) {
  testing_support::TestWorld w;
  MenuGameData& m = MenuGameData::Instance(*w);
  m.SelectedQuestID = 10000;
  m.SelectedWorldID = 105;
  m.SelectedAreaID = 10510;
  m.LastPlayedWorldID = 7;
  w->CreateObject("Scene_ToEnding")->AddComponent<Scene_ToEnding>();

  EXPECT_EQ(m.SelectedQuestID, 1000);
  EXPECT_EQ(m.SelectedWorldID, 1000);
  EXPECT_EQ(m.SelectedAreaID, 2001);
  EXPECT_EQ(m.LastPlayedWorldID, 1000);
  EXPECT_EQ(SceneControl::nowScene(*w), SceneControl::SCENE::BATTLE);

  Scene_ToEnding::RestoreMenuGameData(*w);
  EXPECT_EQ(m.SelectedQuestID, 10000);
  EXPECT_EQ(m.SelectedWorldID, 105);
  EXPECT_EQ(m.SelectedAreaID, 10510);
  EXPECT_EQ(m.LastPlayedWorldID, 7);
}

TEST(Scene_ToEnding, RestoreBeforeTheRelayRanGivesQuest10000AndZeros) {
  testing_support::TestWorld w;
  MenuGameData& m = MenuGameData::Instance(*w);
  m.SelectedQuestID = 20000;
  m.SelectedWorldID = 201;
  m.SelectedAreaID = 20101;
  m.LastPlayedWorldID = 3;
  Scene_ToEnding::RestoreMenuGameData(*w);
  EXPECT_EQ(m.SelectedQuestID, 10000);
  EXPECT_EQ(m.SelectedWorldID, 0);
  EXPECT_EQ(m.SelectedAreaID, 0);
  EXPECT_EQ(m.LastPlayedWorldID, 0);
}

}  // namespace
}  // namespace game
