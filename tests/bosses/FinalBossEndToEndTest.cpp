#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/bosses/CommonEnemyDianaI.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/EnemyObject.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"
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

constexpr int kMoonClock = 100153;
constexpr int kBarrageOrb = 120500;  // one of the final boss's shots
using EState = game::EnemyObject::EnemyObjectState;

// Area 10510 fought as a player who always hits, taps the talks and, with a
// continue item in the save, the continue button once the familiar has
// fallen to a lethal hit while the first form fights. Both forms come and
// die through their own sequences.
class FinalBossRun {
 public:
  explicit FinalBossRun(bool with_continue) : with_continue_(with_continue) {
    scene = bundles.StartAreaBattle(kFinalArea);
    if (with_continue)
      world->State<game::GlobalData>().SaveData.itemData.AddItem(
          *world, game::BattleContinueController::kContinueItemId, 1);
  }

  // Runs until the battle scene goes, stop() holds or max_frames have passed.
  template <class Stop>
  void Run(Stop stop, int max_frames) {
    engine::ManualWallClock* clock = world->manual_clock();
    const std::int64_t start = clock != nullptr ? clock->NowMillis() : 0;
    engine::Ref<game::Scene_Battle> battle(scene);
    for (int frame = 0; frame < max_frames && battle && !stop(); ++frame) {
      if (clock != nullptr)
        clock->Set(start + (static_cast<std::int64_t>(world->time().frame_count) * 1000 + 30) / 60);
      Watch();
      if (!fallen && with_continue_ && Living(kFirstForm) != nullptr &&
          Living(kFirstForm)->state == EState::CONTROLABLE &&
          scene->State() == game::Scene_Battle::STATE::CONTROLABLE)
        Fell();
      if (auto* w = game::BattleContinueController::Instance(*world);
          w != nullptr && w->state() == game::BattleContinueController::State::Controllable && !continued) {
        continued = true;
        w->object().Find("Board/ButtonContinue")->GetComponent<engine::Button>()->Click();
      }
      const auto m = testing_support::FightArea(*world, scene, 1);
      if (m != game::BattleResultController::Mode::None) mode = m;
      ++frames;
    }
  }

  game::EnemyObject* Living(int id) {
    if (const auto* registry = game::BattleEnemyManager::Instance(*world))
      for (const auto& ref : registry->EnemyList())
        if (ref && ref->mst_id == id) return ref.Get();
    return nullptr;
  }
  bool Killed(int id) {
    const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
    if (!kills.has_value()) return false;
    for (const auto& [k, count] : *kills)
      if (k == id && count > 0) return true;
    return false;
  }

  testing_support::GameWorld world;
  testing_support::BundleFixture bundles{*world};
  game::Scene_Battle* scene = nullptr;
  game::BattleResultController::Mode mode = game::BattleResultController::Mode::None;
  bool fallen = false, continued = false;
  int frames = 0;
  int second_portal_at = -1, second_made_at = -1, moon_portal_at = -1, moon_made_at = -1;
  bool first_died = false, second_died = false;

 private:
  // The first form's shot, made on the familiar at 1 HP, hits it.
  void Fell() {
    game::BattleTsukaimaObject* familiar = scene->GetCurrentPlayer()->TsukaimaObject();
    game::EnemyObject* boss = Living(kFirstForm);
    const engine::Vec3 p = familiar->GetDamagePosition();
    game::BulletObject* shot =
        game::BulletFactory::Instance(*world)->Create(kBarrageOrb, p.x, p.y, 0, boss, nullptr, 0);
    if (shot == nullptr) return;
    familiar->HP = 1;
    familiar->Damage(shot);
    fallen = true;
  }
  void Watch() {
    if (auto* portals = game::BattleMagicCircleFactory::Instance(*world))
      for (const auto& ref : portals->ActiveList()) {
        if (!ref) continue;
        if (ref->Table().enemy_id == kSecondForm && second_portal_at < 0) second_portal_at = frames;
        if (ref->Table().enemy_id == kMoonClock && moon_portal_at < 0) moon_portal_at = frames;
      }
    if (game::EnemyObject* e = Living(kSecondForm)) {
      if (second_made_at < 0) second_made_at = frames;
      second_died = second_died || e->state == EState::DEAD || e->state == EState::END;
    }
    if (game::EnemyObject* e = Living(kFirstForm))
      first_died = first_died || e->state == EState::DEAD || e->state == EState::END;
    if (Living(kMoonClock) != nullptr && moon_made_at < 0) moon_made_at = frames;
  }

  bool with_continue_;
};

// With a continue used, the second form's death ends the battle: it is won
// with both forms among the saved kills and goes on to the ending, with no
// moon-clock boss and no error.
TEST(FinalBossEndToEnd, WithAContinueBothFormsFallAndTheEndingFollows) {
  FinalBossRun run(true);
  ASSERT_NE(run.scene, nullptr);
  run.Run([] { return false; }, 400 * 60);
  EXPECT_TRUE(run.fallen);
  EXPECT_TRUE(run.continued);
  EXPECT_TRUE(run.first_died);
  EXPECT_TRUE(run.second_died);
  ASSERT_GE(run.second_portal_at, 0);
  EXPECT_NEAR(run.second_made_at - run.second_portal_at, 360, 3) << "the second form comes 360 steps after";
  EXPECT_LT(run.moon_portal_at, 0);
  EXPECT_EQ(run.mode, game::BattleResultController::Mode::Win);
  EXPECT_TRUE(run.Killed(kFirstForm));
  EXPECT_TRUE(run.Killed(kSecondForm));
  EXPECT_EQ(run.world->CurrentSceneName(), "Scene_ToEnding");
  EXPECT_FALSE(game::MenuGameData::Instance(*run.world).IsAppleDefeat);
  for (const auto& e : run.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

// Without a continue the second form's death turns the map to the moon sky
// and opens the moon-clock boss's portal; the run stops at its arrival.
TEST(FinalBossEndToEnd, WithoutAContinueTheMoonClockBossArrives) {
  FinalBossRun run(false);
  ASSERT_NE(run.scene, nullptr);
  run.Run([&run] { return run.moon_made_at >= 0; }, 400 * 60);
  EXPECT_TRUE(run.first_died);
  EXPECT_TRUE(run.second_died);
  ASSERT_GE(run.moon_portal_at, 0);
  ASSERT_GE(run.moon_made_at, 0);
  EXPECT_NEAR(run.moon_made_at - run.moon_portal_at, 360, 3);
  EXPECT_TRUE(game::MenuGameData::Instance(*run.world).IsAppleDefeat);
  EXPECT_EQ(run.mode, game::BattleResultController::Mode::None) << "no result yet";
  for (const auto& e : run.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
