#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/battle/scene/BattleShakeController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MstQuestRecords.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

using game::BattleServices;

namespace {

TEST(BattleServices, WithoutABattleEachCallDoesNothingSaysSoOnceAndTheTalkGoesOn) {
  testing_support::TestWorld world;
  int finished = 0;
  for (int round = 0; round < 2; ++round) {
    BattleServices::Shake(*world, 20, 60, false, true);
    BattleServices::PlayBossCaution(*world, false);
    BattleServices::FireBattleTalk(
        *world, game::BattleTalkTiming::BeforeBattle, 9, [&] { ++finished; }, 0);
    EXPECT_EQ(BattleServices::CurrentArea(*world), nullptr);
    EXPECT_EQ(BattleServices::RandomFamiliar(*world), nullptr);
    EXPECT_FALSE(BattleServices::IsFamiliarAt(*world, 0, 0));
  }
  EXPECT_EQ(finished, 2) << "the talk's finish runs at once";
  EXPECT_EQ(world.log.Warnings(), 5) << "one line per call, not per step";
  EXPECT_EQ(world.log.Errors(), 0);
  for (const char* call : {"Shake", "PlayBossCaution", "FireBattleTalk", "CurrentArea", "RandomFamiliar"})
    EXPECT_TRUE(world.log.Contains(std::string("BattleServices: ") + call + " without")) << call;
}

TEST(BattleServices, InABattleEachCallReachesTheBattle) {
  testing_support::GameWorld world;
  game::Scene_Battle* scene = testing_support::StartAreaBattle(*world, 1001);
  ASSERT_NE(scene, nullptr);
  const game::BattleTsukaimaObject* familiar = scene->GetCurrentPlayer()->TsukaimaObject();
  ASSERT_NE(familiar, nullptr);

  ASSERT_NE(BattleServices::CurrentArea(*world), nullptr);
  EXPECT_EQ(BattleServices::CurrentArea(*world)->mst_id, 1001);
  EXPECT_EQ(BattleServices::RandomFamiliar(*world), familiar) << "the one familiar of the battle";
  EXPECT_TRUE(BattleServices::IsFamiliarAt(*world, familiar->tileX, familiar->tileY));
  EXPECT_FALSE(BattleServices::IsFamiliarAt(*world, familiar->tileX + 1, familiar->tileY));

  const game::BattleShakeController* shaker = scene->screen_shaker.Get();
  ASSERT_NE(shaker, nullptr);
  BattleServices::Shake(*world, 20, 60, false, true);
  EXPECT_TRUE(shaker->IsShake());
  BattleServices::PlayBossCaution(*world, false);
  ASSERT_NE(scene->boss_caution.Get(), nullptr);
  EXPECT_TRUE(scene->boss_caution->activeSelf());
  EXPECT_FALSE(world.log.Contains("BattleServices:"));
}

}  // namespace
