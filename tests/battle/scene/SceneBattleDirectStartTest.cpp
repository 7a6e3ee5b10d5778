#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/TsukaimaManager.h"
#include "tests/battle/result/ResultTestWorld.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FightArea.h"

using game::Scene_Battle;
using State = game::Scene_Battle::STATE;

namespace {

// What a headless run of the game executable with --battle AREA saw.
struct RunTrace {
  std::set<State> states;
  game::BattleResultController::Mode last_mode = game::BattleResultController::Mode::None;
  int result_taps = 0;  // taps given to the result's windows
  std::string final_scene;
};

// Runs the World as the executable does: the start-up frame, then one frame
// of 1/60 s at a time (the manual wall clock moved with them), for the
// given seconds in all. A player taps through the battle talk an enemy
// starts and taps each result window once it shows.
RunTrace RunHeadless(testing_support::GameWorld& world, int area_id, int seconds) {
  RunTrace trace;
  int shown_frames = 0;
  testing_support::BundleFixture bundles(*world);  // bundle-only areas among them
  EXPECT_TRUE(bundles.Begin(area_id));
  engine::ManualWallClock* clock = world->manual_clock();
  const std::int64_t clock_start = clock != nullptr ? clock->NowMillis() : 0;
  for (int frame = 1; frame < seconds * 60; ++frame) {
    if (clock != nullptr) clock->Set(clock_start + (static_cast<std::int64_t>(frame) * 1000 + 30) / 60);
    world->Frame(1.0 / 60.0);
    testing_support::TapBattleTalk(*world);
    // A window left untapped holds the battle in RESULT; each is tapped
    // after it has shown for a second.
    const game::BattleResultController* result = game::BattleResultController::Instance(*world);
    const bool window_shown = result && (result->state() == game::BattleResultController::State::Result1 ||
                                         result->state() == game::BattleResultController::State::Result2);
    shown_frames = window_shown ? shown_frames + 1 : 0;
    if (shown_frames > 60) {
      if (Scene_Battle::Instance(*world)->State() != State::RESULT)
        ADD_FAILURE() << "the result did not hold";
      if (result_test::TapResultWindow(*world)) ++trace.result_taps;
      shown_frames = 0;
    }
    if (const Scene_Battle* scene = Scene_Battle::Instance(*world)) {
      trace.states.insert(scene->State());
      trace.last_mode = scene->ResultMode();
    }
  }
  trace.final_scene = world->CurrentSceneName();
  return trace;
}

constexpr int kEndingArea = 2001;

// Every demo area: with no input and a run past the area's time limit the
// battle becomes controllable, times up, is lost, waits on both result
// windows until each is tapped and hands over to the area map, with no error
// logged on the way. The ending battle is the exception: its credit walkers
// walk off unbeaten, the credits roll to their end and the battle is won
// before the limit.
TEST(SceneBattleDirectStart, HeadlessRunTimesUpAndReturnsToTheAreaMap) {
  std::vector<std::pair<int, int>> areas;  // id, time limit in seconds
  {
    testing_support::GameWorld probe;
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*probe));
    for (const game::MstArea& row : probe->State<game::MasterTables>().Instance<game::MstArea>().DataList())
      areas.emplace_back(row.mst_id, row.limitTime);
  }
  ASSERT_FALSE(areas.empty());
  for (const auto& [area_id, limit] : areas) {
    SCOPED_TRACE("area " + std::to_string(area_id));
    testing_support::GameWorld world;
    // The limit, the second past it, the banners, the result and the shutter.
    const RunTrace trace = RunHeadless(world, area_id, limit + 35);
    EXPECT_TRUE(trace.states.count(State::CONTROLABLE));
    if (area_id == kEndingArea) {
      EXPECT_FALSE(trace.states.count(State::TIMEUP));
      EXPECT_EQ(trace.last_mode, game::BattleResultController::Mode::Win);
    } else {
      // Lost by the time-up, or earlier by the familiar's fall to the walkers.
      EXPECT_TRUE(trace.states.count(State::TIMEUP) || trace.states.count(State::GAMEOVER));
      EXPECT_EQ(trace.last_mode, game::BattleResultController::Mode::Lose);
    }
    EXPECT_TRUE(trace.states.count(State::RESULT));
    EXPECT_EQ(trace.result_taps, 2);
    EXPECT_EQ(trace.final_scene, "Scene_SelectArea");
    for (const auto& e : world.log.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
  }
}

// A run too short for the limit is still fighting when it ends.
TEST(SceneBattleDirectStart, ShortRunIsStillFighting) {
  testing_support::GameWorld world;
  const RunTrace trace = RunHeadless(world, 1001, 30);
  EXPECT_EQ(trace.final_scene, "Scene_Battle");
  EXPECT_FALSE(trace.states.count(State::TIMEUP));
  ASSERT_NE(Scene_Battle::Instance(*world), nullptr);
}

// A no-input battle of area 10101 on a new game is lost; the lasting changes
// are saved (the area played once and lost, friendship +3, the special-enemy
// lottery +5) and the loss is reported to analytics.
TEST(SceneBattleDirectStart, ALostBattleSavesItsLastingChanges) {
  testing_support::GameWorld world;
  const RunTrace trace = RunHeadless(world, 10101, 210);
  EXPECT_EQ(trace.last_mode, game::BattleResultController::Mode::Lose);
  EXPECT_EQ(trace.final_scene, "Scene_SelectArea");
  const game::QuestAreaData* area = game::PlayerQuestManager::GetAreaData(*world, 10101);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->clear_state, 1);
  EXPECT_EQ(area->play_count, 1);
  EXPECT_EQ(area->win_count, 0);
  const game::UserTsukaima* familiar = game::TsukaimaManager::GetUserTsukaima(*world, 100);
  ASSERT_NE(familiar, nullptr);
  EXPECT_FLOAT_EQ(familiar->friendly, 3.0f);
  EXPECT_EQ(world->State<game::GlobalData>().SaveData.spEnemyLotData.lotValue, 5);
  EXPECT_TRUE(world.log.Contains("af_level_lose_10101"));
}

TEST(SceneBattleDirectStart, AreaWithoutARowIsRefused) {
  testing_support::GameWorld world;
  ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
  EXPECT_FALSE(game::Scene_BattleDirectStart::RequestBattle(*world, 424242));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "424242 has no MstArea row"));
}

}  // namespace
