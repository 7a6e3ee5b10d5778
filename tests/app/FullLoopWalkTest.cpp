#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameRunner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/net/HttpClient.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/SceneControl.h"
#include "tests/app/ScriptWalk.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

using LoopWalk = app_test::ScriptWalk;

// A new player, by one script of taps: the tutorial, the home with its
// story, presents, settings, a monster's detail in the dictionary and Fire
// Bomb put into the first card slot, back to the title and in again as a finished
// player, the shop with its story and a purchase for jewels and one for
// stones, and the area map with a battle given up.
TEST(FullLoopWalk, ANewPlayerWalksThroughEveryMenuScene) {
  LoopWalk walk(LoopWalk::Start::Shipped);
  ASSERT_TRUE(walk.Load(std::filesystem::path(TEST_FIXTURE_DIR) / "walk" / "full_loop.json"));
  const bool done = walk.Run(60 * 2400);
  EXPECT_TRUE(done) << "at " << walk.world->CurrentSceneName();
  const std::vector<std::string> expected = {
      "Scene_Initialize",  "Scene_Title",        "Scene_TutorialTop", "Scene_Prologue",
      "Scene_TutorialTop", "Scene_Battle",       "Scene_TutorialTop", "Scene_TutorialGetTower",
      "Scene_TutorialTop", "Scene_TutorialTalk", "Scene_HomeMenu",    "Scene_Title",
      "Scene_HomeMenu",    "Scene_Shop",         "Scene_HomeMenu",    "Scene_SelectArea",
      "Scene_Battle",      "Scene_SelectArea",   "Scene_HomeMenu"};
  EXPECT_EQ(walk.scenes, expected);
  game::SaveData& save = walk.save();
  EXPECT_EQ(save.userData.tutorialState, game::TutorialState::Finished);
  EXPECT_EQ(save.eventTalkData.playedEventList, (std::vector<int>{1001, 2001, 3001}));
  EXPECT_FLOAT_EQ(save.configData.volumeBGM, 0.3f);
  ASSERT_TRUE(save.shopData.purchasedProducts.has_value());
  EXPECT_EQ(save.shopData.purchasedProducts->Find(603) ? *save.shopData.purchasedProducts->Find(603) : 0, 2);
  EXPECT_EQ(save.shopData.purchasedProducts->Find(101) ? *save.shopData.purchasedProducts->Find(101) : 0, 1);
  EXPECT_EQ(walk.Held(4101), 2);
  const auto& sets = save.playerEquipmentList.dataList;
  ASSERT_TRUE(sets.has_value() && !sets->empty());
  EXPECT_EQ(sets->front().m_TsukaimaMstId, 100);
  EXPECT_EQ(sets->front().m_BattleItemMstId1, 4002)
      << "Fire Bomb in the first slot, the battle left untouched";
  EXPECT_EQ(walk.world->State<game::GlobalData>().FreeCoin, 500);
  EXPECT_EQ(walk.Count("standard/check"), 2);
  EXPECT_EQ(walk.Count("standard/myaccount"), 1);
  EXPECT_EQ(walk.Count("user/info"), 1);
  EXPECT_EQ(walk.Count("present/receive"), 1);
  EXPECT_EQ(walk.Count("shop/buy"), 1);
  EXPECT_EQ(walk.Count("resource/master/list.json"), 2) << "the tutorial's downloads and the login";
  EXPECT_EQ(walk.Count("asset/info"), 2);
  EXPECT_GE(walk.Count("present/list"), 1);
  for (const auto& e : walk.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
