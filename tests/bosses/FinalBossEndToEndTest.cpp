#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/bosses/CommonEnemyDianaI.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FightArea.h"

namespace {

constexpr int kFinalArea = 10510;
constexpr int kFirstForm = 100151;
constexpr int kSecondForm = 100152;

// A World run of the final area fought as a player who always hits and
// taps through the talks: the first form comes with its wave, fights
// (stunning itself at its thresholds), dies through its own sequence and
// hands over to the second form, which arrives from the portal at the
// field's centre; no error on the way.
TEST(FinalBossEndToEnd, TheFirstFormDiesAndTheSecondFormArrives) {
  testing_support::GameWorld world;
  testing_support::BundleFixture bundles(*world);
  game::Scene_Battle* scene = bundles.StartAreaBattle(kFinalArea);
  ASSERT_NE(scene, nullptr);
  engine::ManualWallClock* clock = world->manual_clock();
  ASSERT_NE(clock, nullptr);
  const std::int64_t start = clock->NowMillis();
  engine::Ref<game::Scene_Battle> battle(scene);
  engine::Ref<game::CommonEnemyDianaI> first;
  engine::Ref<game::EnemyObject> second;
  int stuns = 0;
  bool was_stunned = false, died = false;
  for (int frame = 0; frame < 300 * 60 && battle && !second; ++frame) {
    clock->Set(start + (static_cast<std::int64_t>(world->time().frame_count) * 1000 + 30) / 60);
    testing_support::FightArea(*world, scene, 1);
    const auto* registry = game::BattleEnemyManager::Instance(*world);
    if (registry == nullptr) continue;
    for (const auto& ref : registry->EnemyList()) {
      if (!ref) continue;
      if (!first && ref->mst_id == kFirstForm)
        first = engine::Ref<game::CommonEnemyDianaI>(dynamic_cast<game::CommonEnemyDianaI*>(ref.Get()));
      if (ref->mst_id == kSecondForm) second = ref;
    }
    if (const game::CommonEnemyDianaI* d = first.Get()) {
      const bool stunned = d->state == game::EnemyObject::EnemyObjectState::STUN;
      stuns += stunned && !was_stunned ? 1 : 0;
      was_stunned = stunned;
      died = died || d->state == game::EnemyObject::EnemyObjectState::DEAD;
    }
  }
  EXPECT_TRUE(died);
  // Hits go on during a stun: a player who always hits passes the last
  // thresholds while it is stunned, so not every one of them stuns it.
  EXPECT_GE(stuns, 1) << "its thresholds stun it";
  ASSERT_TRUE(second) << "the second form arrives";
  EXPECT_EQ(second->bossType, game::BossType::ExtraBoss1);
  EXPECT_EQ(second->changeBGM, 17);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "talk group 4")) << "the first form's entry talk";
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "talk group 6401")) << "its after-battle talk";
  int kills = 0;
  for (const auto& [id, count] : game::BattleEnemyManager::Instance(*world)->EnemyDeadCountList())
    kills += id == kFirstForm ? count : 0;
  EXPECT_EQ(kills, 1);
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
