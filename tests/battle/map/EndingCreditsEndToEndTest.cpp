#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/map/BattleMapCustomController00002001.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemyEnding.h"
#include "game/enemies/EnemyObject.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

using Phase = game::BattleMapCustomController00002001::EndingPhase;
using State = game::Scene_Battle::STATE;

namespace {

constexpr int kEndingArea = 2001;
constexpr int kLimitSteps = 300 * 60;
constexpr int kSwordAttack = 1000;  // the familiar's sword slash

// The ending battle of the demo as the game runs it: every credit walker
// but the last of 990040 falls to the familiar's sword (a sword bullet on it
// each frame through the real hit pass), that one walks off the left edge.
// The walkers report themselves: 27 defeats and 1 walk-off, each walker once.
// Their corpses wait off the field until the credits end, then leave; the
// credits run to their end inside the area's limit, every complete line pays
// its jewels and the battle is won.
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
  // The walkers' own bullets hit no familiar.
  game::BulletManager::Instance(*world)->familiar_source = [](std::vector<game::BattleCharObject*>&) {};

  std::set<const game::EnemyObject*> seen;
  std::map<int, int> created;  // per enemy id, walkers seen so far
  int steps = 0;
  bool corpse_waited = false;  // a defeated walker stayed registered off the field
  while (battle && ending && ending->GetPhase() != Phase::End && steps < kLimitSteps + 600) {
    if (battle->State() == State::CONTROLABLE) {
      auto* enemies = game::BattleEnemyManager::Instance(*world);
      auto* bullets = game::BulletFactory::Instance(*world);
      game::BattleTsukaimaObject* familiar = battle->GetCurrentPlayer()->TsukaimaObject();
      for (const auto& ref : enemies->EnemyList()) {
        auto* e = dynamic_cast<game::CommonEnemyEnding*>(ref.Get());
        ASSERT_NE(e, nullptr) << "every credit walker is an ending walker";
        if (seen.insert(e).second) ++created[e->mst_id];
        if (e->IsDeadState() && e->IsEnemyOutOfCanvas()) corpse_waited = true;
        if (!e->IsActiveState() || (e->mst_id == 990040 && e->CreatedIndex() == 7)) continue;
        const engine::Vec3 p = e->GetDamagePosition() + e->collision_objects[0]->LocalPosition();
        bullets->Create(kSwordAttack, p.x, p.y, 0, familiar, nullptr, 0);
      }
    }
    world->RunFrames(1);
    ++steps;
  }
  ASSERT_TRUE(ending);
  ASSERT_EQ(ending->GetPhase(), Phase::End);
  EXPECT_EQ(created, (std::map<int, int>{{990010, 6}, {990020, 6}, {990030, 8}, {990040, 8}}));
  ASSERT_TRUE(battle);
  EXPECT_EQ(battle->State(), State::CONTROLABLE) << "time ran out before the credits ended";
  EXPECT_LT(steps, kLimitSteps);
  EXPECT_TRUE(corpse_waited);
  // Each walker finished once; all were defeated but 990040's last.
  EXPECT_EQ(ending->EnemyFinishCount(), (std::vector<int>{6, 6, 8, 8}));
  int defeats = 0;
  for (std::size_t i = 0; i < 4; ++i)
    for (bool d : ending->DefeatStates(static_cast<int>(i))) defeats += d ? 1 : 0;
  EXPECT_EQ(defeats, 27);
  ASSERT_EQ(ending->DefeatStates(3).size(), 8u);
  EXPECT_FALSE(ending->DefeatStates(3)[7]);

  // 8 of the 9 character lines are complete: line 12 waits for 990040's last walker.
  game::BattlePlayerController* player = battle->GetCurrentPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(world->RunUntil([&] { return !game::BattleJewelManager::HasActiveObjects(*world); }, 600));
  EXPECT_EQ(player->JewelCount(), 8 * 999);

  // The corpses leave once the credits have ended; the battle is won.
  ASSERT_TRUE(world->RunUntil(
      [&] { return !battle || battle->ResultMode() != game::BattleResultController::Mode::None; }, 1200));
  ASSERT_TRUE(battle);
  EXPECT_EQ(battle->ResultMode(), game::BattleResultController::Mode::Win);
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
