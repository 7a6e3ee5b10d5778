#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/map/BattleMapCustomController00002001.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

using Phase = game::BattleMapCustomController00002001::EndingPhase;
using State = game::Scene_Battle::STATE;

namespace {

constexpr int kEndingArea = 2001;
constexpr int kLimitSteps = 300 * 60;

// The ending battle of the demo as the game runs it: every credit walker
// reports itself once it is on the field (the last of 990040 walks off, the
// rest are defeated) and stays until the script's end, when all leave for
// good. The credits run to their end inside the area's limit, and every line
// of defeated walkers pays its jewels through the battle's jewel factory.
TEST(EndingCreditsEndToEnd, TheEndingScriptRunsFromTheWalkersReportsToItsEnd) {
  testing_support::GameWorld world;
  game::Scene_Battle* scene = testing_support::StartAreaBattle(*world, kEndingArea);
  ASSERT_NE(scene, nullptr);
  engine::Ref<game::Scene_Battle> battle(scene);
  auto* script =
      game::BattleMapCustomController00002001::Find<game::BattleMapCustomController00002001>(*world);
  ASSERT_NE(script, nullptr) << "the ending map carries its script";
  engine::Ref<game::BattleMapCustomController00002001> ending(script);
  ASSERT_EQ(script->monster_ids, (std::vector<int>{990010, 990020, 990030, 990040}));

  std::set<const game::EnemyObject*> seen;
  std::map<int, int> created;  // per enemy id, walkers seen so far
  int steps = 0;
  int end_step = -1;
  while (battle && ending && ending->GetPhase() != Phase::End && steps < kLimitSteps + 600) {
    if (battle->State() == State::CONTROLABLE)
      if (auto* enemies = game::BattleEnemyManager::Instance(*world))
        for (const auto& ref : enemies->EnemyList()) {
          game::EnemyObject* e = ref.Get();
          if (e == nullptr || !seen.insert(e).second) continue;
          // The walker neither fights nor can be hurt; it only reports.
          e->SetMuteki(true);
          e->bullets.clear();
          const int index = created[e->mst_id]++;
          if (e->mst_id == 990040 && index == 7)
            ending->VanishEnemy(e->mst_id, index);
          else
            ending->DefeatEnemy(e->mst_id, index);
        }
    world->RunFrames(1);
    ++steps;
  }
  ASSERT_TRUE(ending);
  ASSERT_EQ(ending->GetPhase(), Phase::End);
  end_step = steps;
  EXPECT_EQ(created, (std::map<int, int>{{990010, 6}, {990020, 6}, {990030, 8}, {990040, 8}}));
  ASSERT_TRUE(battle);
  EXPECT_EQ(battle->State(), State::CONTROLABLE) << "time ran out before the credits ended";
  EXPECT_LT(end_step, kLimitSteps);

  // 8 of the 9 character lines are complete: line 12 waits for 990040's last walker.
  game::BattlePlayerController* player = battle->GetCurrentPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(world->RunUntil([&] { return !game::BattleJewelManager::HasActiveObjects(*world); }, 600));
  EXPECT_EQ(player->JewelCount(), 8 * 999);

  // The walkers leave for good; the battle is won.
  for (int id : {990010, 990020, 990030, 990040})
    game::BattleEnemyManager::Instance(*world)->ForceKillEnemy(id);
  ASSERT_TRUE(world->RunUntil(
      [&] { return !battle || battle->ResultMode() != game::BattleResultController::Mode::None; }, 1200));
  ASSERT_TRUE(battle);
  EXPECT_EQ(battle->ResultMode(), game::BattleResultController::Mode::Win);
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
