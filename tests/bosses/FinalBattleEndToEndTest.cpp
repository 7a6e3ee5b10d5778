#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "game/battle/map/BattleMapCustomController00010510.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FightArea.h"

namespace {

constexpr int kFinalArea = 10510;
constexpr int kFirstForm = 100151;
constexpr int kSecondForm = 100152;
constexpr int kMoonClock = 100153;

// The final battle fought without a continue as a player who always hits
// and taps through the talks: the first form, the second, then the moon
// backdrop, the portal and 360 steps later the moon-clock boss, whose entry
// and death talks play and whose death wins the battle within its time
// limit; the battle hands over to the ending relay.
TEST(FinalBattleEndToEnd, TheFinalBattleIsWonThroughItsThreeStagesToTheEnding) {
  testing_support::GameWorld world;
  testing_support::BundleFixture bundles(*world);
  game::Scene_Battle* scene = bundles.StartAreaBattle(kFinalArea);
  ASSERT_NE(scene, nullptr);
  engine::ManualWallClock* clock = world->manual_clock();
  ASSERT_NE(clock, nullptr);
  const std::int64_t start = clock->NowMillis();
  engine::Ref<game::Scene_Battle> battle(scene);
  auto mode = game::BattleResultController::Mode::None;
  // The frame each stage was first seen, and the frame the moon came up.
  std::int64_t seen[3] = {-1, -1, -1};
  std::int64_t moon_up = -1, moon_clock_fought = -1, portal = -1;
  std::size_t read_log = 0;
  const int ids[3] = {kFirstForm, kSecondForm, kMoonClock};
  for (int frame = 0; frame < 480 * 60 && battle; ++frame) {
    const std::int64_t now = world->time().frame_count;
    clock->Set(start + (now * 1000 + 30) / 60);
    const auto m = testing_support::FightArea(*world, scene, 1);
    if (m != game::BattleResultController::Mode::None) mode = m;
    if (!battle) break;
    const auto* moon = game::BattleMapCustomController::Find<game::BattleMapCustomController00010510>(*world);
    if (moon_up == -1 && moon != nullptr && moon->far_bg_root.Get() != nullptr &&
        moon->far_bg_root.Get()->activeSelf())
      moon_up = now;
    const auto& log = world.log.Entries();
    for (; read_log < log.size(); ++read_log)
      if (portal == -1 && log[read_log].line.find("enemy 100153 x 1") != std::string::npos) portal = now;
    const auto* registry = game::BattleEnemyManager::Instance(*world);
    if (registry == nullptr) continue;
    for (const auto& ref : registry->EnemyList())
      for (int i = 0; i < 3; ++i)
        if (ref && ref->mst_id == ids[i]) {
          if (seen[i] == -1) seen[i] = now;
          if (i == 2 && moon_clock_fought == -1 &&
              ref->state == game::EnemyObject::EnemyObjectState::CONTROLABLE)
            moon_clock_fought = now;
        }
  }
  EXPECT_NE(seen[0], -1);
  EXPECT_GT(seen[1], seen[0]);
  EXPECT_GT(seen[2], seen[1]);
  EXPECT_NE(moon_up, -1);
  EXPECT_NE(portal, -1);
  EXPECT_LE(moon_up, portal) << "the moon is up when the portal opens";
  EXPECT_NEAR(static_cast<double>(seen[2] - portal), 360, 2)
      << "the moon-clock boss comes 360 steps after its portal";
  EXPECT_NE(moon_clock_fought, -1);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "talk group 6601")) << "the moon clock's entry talk";
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "talk group 6602")) << "the moon clock's death talk";
  EXPECT_LT(world->time().frame_count, 420 * 60) << "within the area's time limit";
  EXPECT_EQ(mode, game::BattleResultController::Mode::Win);
  EXPECT_TRUE(game::MenuGameData::Instance(*world).IsAppleDefeat);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_ToEnding");
  const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
  ASSERT_TRUE(kills.has_value());
  for (int id : ids) {
    bool killed = false;
    for (const auto& [k, count] : *kills) killed = killed || (k == id && count > 0);
    EXPECT_TRUE(killed) << "stage " << id << " is among the saved kills";
  }
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
