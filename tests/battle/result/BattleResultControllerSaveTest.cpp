#include <gtest/gtest.h>

#include <filesystem>

#include "game/data/PlayerItemManager.h"
#include "tests/battle/result/BattleResultControllerTestSupport.h"

namespace {

using game::PlayerItemManager;
using result_controller_test::BattleResultControllerTest;
using result_test::Mode;
using result_test::ResultState;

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
