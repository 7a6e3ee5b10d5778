#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "tests/support/TestWorld.h"

using game::EnemyObject;
using EState = game::EnemyObject::EnemyObjectState;
using State = game::Scene_Battle::STATE;

namespace {

constexpr int kSwordAttack = 1000;  // the familiar's sword slash
// The second wave's enemies are left standing until this frame, so the
// waiting row after them has to hold the wave clock.
constexpr std::int64_t kSecondWaveSpared = 2400;

// The first demo area's battle as the executable starts it. Standing in for
// the enemy families, the test makes each new enemy controllable and ends
// each dead one; it kills them with the familiar's sword bullets through the
// real hit pass.
TEST(BattleWavesEndToEnd, TheFirstAreaIsWonWaveByWaveAndItsKillsAreSaved) {
  testing_support::GameWorld world;
  ASSERT_TRUE(game::Scene_BattleDirectStart::Begin(*world, 1001));
  ASSERT_TRUE(world->RunUntil(
      [&] {
        const auto* s = game::Scene_Battle::Instance(*world);
        return s != nullptr && s->State() == State::CONTROLABLE;
      },
      600));
  game::Scene_Battle* scene = game::Scene_Battle::Instance(*world);
  auto* table = game::EnemyTableManager::Instance(*world);
  auto* registry = game::BattleEnemyManager::Instance(*world);
  auto* bullets = game::BulletFactory::Instance(*world);
  game::BattleTsukaimaObject* familiar = scene->GetCurrentPlayer()->TsukaimaObject();
  ASSERT_TRUE(table && registry && bullets && familiar);

  std::vector<std::pair<std::size_t, int>> openings;  // rows opened so far, at the clock's count
  std::vector<EnemyObject*> second_wave;
  bool held = false;
  for (int frame = 0; frame < 120 * 60 && game::Scene_Battle::Instance(*world) == scene; ++frame) {
    if (scene->State() == State::CONTROLABLE) {
      for (const auto& ref : registry->EnemyList()) {
        EnemyObject* e = ref.Get();
        if (e == nullptr) continue;
        if (e->state == EState::APPEAR) {
          e->state = EState::CONTROLABLE;
          if (table->CreatedList().size() == 2) second_wave.push_back(e);
        }
        const bool spared = world->time().frame_count < kSecondWaveSpared &&
                            std::find(second_wave.begin(), second_wave.end(), e) != second_wave.end();
        if (e->state == EState::CONTROLABLE && !spared) {
          const engine::Vec3 p = e->GetDamagePosition() + e->collision_objects[0]->LocalPosition();
          bullets->Create(kSwordAttack, p.x, p.y, 0, familiar, nullptr, 0);
        }
        if (e->state == EState::DEAD) e->state = EState::END;
      }
    }
    world->RunFrames(1);
    held = held || table->NoCountFlag();
    if (table->CreatedList().size() > openings.size())
      openings.emplace_back(table->CreatedList().size(), table->FrameCount());
  }

  ASSERT_GE(openings.size(), 3u);
  EXPECT_EQ(openings[0].second, 120) << "row 100101 at 2 s";
  EXPECT_EQ(openings[1].second, 720) << "row 100102 at 12 s";
  EXPECT_EQ(openings[2].second, 1800) << "the waiting row opens with the clock held at its 30 s";
  EXPECT_TRUE(held) << "the waiting row held the clock while the second wave stood";
  EXPECT_EQ(openings.size(), table->Table().size());
  EXPECT_EQ(scene->ResultMode(), game::BattleResultController::Mode::Win);
  const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
  ASSERT_TRUE(kills.has_value());
  using Counts = std::vector<std::pair<int, int>>;
  const Counts expected = {{1010, 7}, {1020, 3}};
  EXPECT_EQ(Counts(kills->begin(), kills->end()), expected);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_SelectArea");
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
