#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/BattleState.h"
#include "game/data/MasterAccess.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

using game::BattleTalkTiming;
using State = game::Scene_Battle::STATE;
using nlohmann::json;

namespace {

// The first demo area's battle, running, with a battle-talk table of our own
// for its familiar and enemy 9, whose groups have no lines.
class SceneBattleServices : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = testing_support::StartAreaBattle(*world, 1001);
    ASSERT_NE(scene, nullptr);
    familiar = scene->GetCurrentPlayer()->TsukaimaObject();
    ASSERT_NE(familiar, nullptr);
    const int t = familiar->GetMstId();
    auto row = [t](int id, int timing, int param, int refer, int enemy) {
      return json{
          {"id", id},         {"mst_id", id},     {"playTiming", timing}, {"timingCustomParam", param},
          {"referID", refer}, {"enemyID", enemy}, {"tsukaimaID", t}};
    };
    ASSERT_TRUE(game::MasterAccess(*world).SetMaster(
        "MstBattleTalkGroup", json::array({row(1, 3, 5, 0, 9), row(2, 3, 6, 0, 9), row(3, 1, 0, 0, 9),
                                           row(4, 1, 7, 0, 9), row(5, 2, 0, 1, 9), row(6, 2, 0, 99, 8)})
                                  .dump()));
    // Groups without lines: each talk ends as soon as its controller starts it.
    ASSERT_TRUE(game::MasterAccess(*world).SetMaster("MstBattleTalk", "[]"));
  }

  // Fires a talk and runs frames until its callback; the group that played, 0 for none.
  int Talk(BattleTalkTiming timing, int enemy, int param, bool* called_at_once = nullptr) {
    bool done = false;
    const std::size_t before = world.log.Entries().size();
    scene->FireBattleTalk(
        timing, enemy, [&] { done = true; }, param);
    if (called_at_once) *called_at_once = done;
    EXPECT_TRUE(world->RunUntil([&] { return done; }, 30));
    const auto& entries = world.log.Entries();
    for (std::size_t i = before; i < entries.size(); ++i) {
      const std::string prefix = "BattleTalkController: talk group ";
      if (entries[i].line.rfind(prefix, 0) == 0) return std::stoi(entries[i].line.substr(prefix.size()));
    }
    return 0;
  }

  testing_support::GameWorld world;
  game::Scene_Battle* scene = nullptr;
  game::BattleTsukaimaObject* familiar = nullptr;
};

TEST_F(SceneBattleServices, BattleTalkPicksTheFirstMatchingRowAndFollowsItsReference) {
  EXPECT_EQ(Talk(BattleTalkTiming::Custom, 9, 6), 2) << "Custom matches only its parameter";
  EXPECT_EQ(Talk(BattleTalkTiming::BeforeBattle, 9, 42), 3) << "first row wins; the parameter is ignored";
  EXPECT_EQ(Talk(BattleTalkTiming::AfterBattle, 9, 0), 1) << "referID plays its target as it is";
  EXPECT_EQ(scene->State(), State::CONTROLABLE);

  bool at_once = false;
  EXPECT_EQ(Talk(BattleTalkTiming::AfterBattle, 8, 0, &at_once), 0);
  EXPECT_TRUE(at_once) << "a reference to a missing row: no talk, the callback at once";
  EXPECT_EQ(Talk(BattleTalkTiming::Custom, 9, 1, &at_once), 0);
  EXPECT_TRUE(at_once) << "nothing to play: the callback runs at once";
  EXPECT_EQ(scene->State(), State::CONTROLABLE);
}

TEST_F(SceneBattleServices, ATalkHoldsTheBattleInStoryUntilItEnds) {
  bool done = false;
  scene->FireBattleTalk(
      BattleTalkTiming::BeforeBattle, 9, [&] { done = true; }, 0);
  EXPECT_EQ(scene->State(), State::STORY);
  EXPECT_FALSE(done);
  ASSERT_TRUE(world->RunUntil([&] { return done; }, 30));
  EXPECT_EQ(scene->State(), State::CONTROLABLE);
  EXPECT_EQ(world->Find("BattleTalkController"), nullptr) << "the talk object goes when it ends";
}

TEST_F(SceneBattleServices, ATalkEndingAfterTheBattleWasLostLeavesTheState) {
  bool done = false;
  scene->FireBattleTalk(
      BattleTalkTiming::BeforeBattle, 9, [&] { done = true; }, 0);
  world->State<game::BattleState>().state = State::GAMEOVER;  // a lethal hit decided during the talk
  ASSERT_TRUE(world->RunUntil([&] { return done; }, 30));
  EXPECT_EQ(scene->State(), State::GAMEOVER) << "the clock never restarts for a lost battle";
}

// Once the battle is decided, or while a talk holds it, a talk that would
// play plays nothing: the callback runs at once and the state stays.
TEST_F(SceneBattleServices, ATalkAfterTheBattleIsDecidedOrDuringATalkPlaysNothing) {
  for (const State decided :
       {State::TIMEUP, State::CONTINUE, State::GAMEOVER, State::RESULT, State::TOEND, State::STORY}) {
    SCOPED_TRACE(static_cast<int>(decided));
    world->State<game::BattleState>().state = decided;
    bool at_once = false;
    EXPECT_EQ(Talk(BattleTalkTiming::BeforeBattle, 9, 0, &at_once), 0);
    EXPECT_TRUE(at_once);
    EXPECT_EQ(scene->State(), decided);
    EXPECT_EQ(world->Find("BattleTalkController"), nullptr) << "no talk object is asked for";
    EXPECT_TRUE(world.log.Contains("battle talk group 3 (enemy 9) not played"));
  }
  // A talk that has ended frees the battle for the next one.
  world->State<game::BattleState>().state = State::CONTROLABLE;
  EXPECT_EQ(Talk(BattleTalkTiming::BeforeBattle, 9, 0), 3);
  EXPECT_EQ(scene->State(), State::CONTROLABLE);
}

TEST_F(SceneBattleServices, ShieldBreakOnceTheBattleIsLostBreaksTheShieldAndLeavesTheState) {
  game::BattleMagicShieldController* shield = scene->GetCurrentPlayer()->ShieldController();
  ASSERT_NE(shield, nullptr);
  world->State<game::BattleState>().state = State::GAMEOVER;
  scene->ShieldBreak();
  EXPECT_EQ(scene->State(), State::GAMEOVER);
  EXPECT_EQ(shield->state(), game::BattleMagicShieldController::State::Break);
  world->RunFrames(120);
  EXPECT_EQ(scene->State(), State::GAMEOVER);

  world->State<game::BattleState>().state = State::CONTROLABLE;
  scene->ShieldBreak();
  EXPECT_EQ(scene->State(), State::SHIELDBREAK);
  EXPECT_TRUE(world->RunUntil([&] { return scene->State() == State::CONTROLABLE; }, 600));
}

TEST_F(SceneBattleServices, WarpPutsTheFamiliarOnTheTileAtOnce) {
  scene->WarpTsukaima(familiar, -2, 3);
  EXPECT_EQ(familiar->tileX, -2);
  EXPECT_EQ(familiar->tileY, 3);
  EXPECT_FLOAT_EQ(familiar->x, -100.0f);
  EXPECT_FLOAT_EQ(familiar->y, 150.0f);
  EXPECT_EQ(familiar->global_position->LocalPosition(), (engine::Vec3{-100, 150, 0}));
  scene->WarpTsukaima(nullptr, 1, 1);  // nothing for no familiar
}

}  // namespace
