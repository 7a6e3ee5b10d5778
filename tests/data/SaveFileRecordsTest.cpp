/*
 * Checks what the records of a save look like after a trip through the file. Saving and loading
 * happen in the fixture's one world, so a second save object there reads what the first one wrote.
 * One test starts without a file, one sets values by hand before saving, and one writes a file
 * directly to see how nil and missing keys are read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/data/SaveFileTestSupport.h"

namespace game {
namespace {

using namespace save_file_test;

TEST_F(SaveFileTest, NewGameIsSavedAndReadsBackEqual) {
  EXPECT_EQ(save().Load(), SaveData::LoadResult::NewGame);
  ExpectNewGame(save());
  ASSERT_TRUE(fs::exists(File()));

  SaveData other(*w);
  EXPECT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  ExpectNewGame(other);
  EXPECT_TRUE(other.SameRecords(save()));
  EXPECT_EQ(w.log.Errors(), 0);
}

TEST_F(SaveFileTest, EveryRecordSurvivesARoundTrip) {
  SaveData& s = save();
  s.userData = {"id-1", std::nullopt, "pass", true, TutorialState::Finished, "1.0.5"};
  s.summonerData = {1, 2, 3, 4, 5};
  s.optionData = {LanguageType::Korean, 0.25f, 0.5f, 0.75f};
  s.itemData.items_data->push_back({1001, 123456});
  s.questData = TreeWithClearStates({{10101, 5}, {10102, 1}});
  s.tsukaimaData.userTsukaimas->push_back({200, 12, 999.5f, 4, 4, 4});
  s.playerEquipmentList.dataList.reset();
  s.playerEquipmentList.currentTsukaima = 200;
  s.presentReceivedTmpData.AddPresent(77, 2);
  s.shopData.AddPurchasedProducts(30, 2);
  // Purchase 30 goes in before 10, so a container that sorted its keys would put 10 first and fail
  // the check on the first entry below.
  s.shopData.AddPurchasedProducts(10, 1);
  s.shopData.lookedProducts.reset();
  s.configData = {LanguageType::Spanish, 0.1f, 0.9f};
  s.battleData.AddDeadEnemy(-5);
  s.eventTalkData.AddPlayedEvent(4);
  s.spEnemyLotData = {true, 1110, 10105, 100};
  ASSERT_TRUE(s.Save());

  SaveData other(*w);
  ASSERT_EQ(other.Load(), SaveData::LoadResult::Loaded);
  EXPECT_TRUE(other.SameRecords(s));
  EXPECT_FALSE(other.userData.userName.has_value());
  EXPECT_FALSE(other.playerEquipmentList.dataList.has_value());
  EXPECT_EQ(other.shopData.purchasedProducts->begin()->first, 30);  // insertion order kept
}

TEST_F(SaveFileTest, NilUserNameReadsAsNull) {
  // The user record in this file has no userID key at all, while userName is there as nil. Both
  // must read as no value.
  FileOf<VersionedUserData> file;
  file.userData.userName.reset();
  file.userData.saveDataVersion = "1.0.5";
  WriteRecords(file);
  ASSERT_EQ(save().Load(), SaveData::LoadResult::Loaded);
  EXPECT_FALSE(save().userData.userName.has_value());
  EXPECT_FALSE(save().userData.userID.has_value());  // no key
}

}  // namespace
}  // namespace game
