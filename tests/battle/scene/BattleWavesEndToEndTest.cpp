#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyObject.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/ActAsFamilies.h"
#include "tests/support/game/BattleStart.h"
#include "tests/support/game/FightArea.h"
#include "tests/support/game/ResultTap.h"

using game::EnemyObject;
using EState = game::EnemyObject::EnemyObjectState;
using State = game::Scene_Battle::STATE;
using testing_support::ActAsFamilies;

namespace {

// The second wave's enemies are left standing until this frame, so the
// waiting row after them has to hold the wave clock.
constexpr std::int64_t kSecondWaveSpared = 2400;

std::string BgmName(engine::World& world) {
  const game::Snd* snd = game::Snd::Instance(world);
  const engine::AudioSource* source = snd ? snd->Player(game::Snd::CH::BGM).source() : nullptr;
  return source && source->Clip() ? source->Clip()->name : std::string();
}

// The first demo area's battle as the executable starts it. Standing in for
// the enemy families, the test makes each new enemy controllable and ends
// each dead one; it kills them with the familiar's sword bullets through the
// real hit pass.
TEST(BattleWavesEndToEnd, TheFirstAreaIsWonWaveByWaveAndItsKillsAreSaved) {
  testing_support::GameWorld world;
  game::Scene_Battle* scene = testing_support::StartAreaBattle(*world, 1001);
  ASSERT_NE(scene, nullptr);
  // The battle's objects go with its scene: held by reference, read while they live.
  engine::Ref<game::Scene_Battle> battle(scene);
  engine::Ref<game::EnemyTableManager> table(game::EnemyTableManager::Instance(*world));
  ASSERT_TRUE(table);
  const std::size_t rows = table->Table().size();

  std::vector<std::pair<std::size_t, int>> openings;  // rows opened so far, at the clock's count
  std::vector<engine::Ref<EnemyObject>> second_wave;
  std::vector<std::int64_t> seen;
  std::vector<std::vector<int>> spared_bullets;
  bool held = false;
  auto mode = game::BattleResultController::Mode::None;
  for (int frame = 0; frame < 120 * 60 && battle && table; ++frame) {
    if (scene->State() == State::CONTROLABLE)
      ActAsFamilies(
          *world, seen,
          [&](EnemyObject* e) {
            return world->time().frame_count < kSecondWaveSpared &&
                   std::any_of(second_wave.begin(), second_wave.end(),
                               [e](const engine::Ref<EnemyObject>& s) { return s.Get() == e; });
          },
          [&](EnemyObject* e) {
            if (table->CreatedList().size() != 2) return;
            // While spared nothing touches it, and its lunges hit nothing.
            second_wave.emplace_back(e);
            spared_bullets.push_back(e->bullets);
            e->SetMuteki(true);
            e->bullets.clear();
          });
    if (world->time().frame_count == kSecondWaveSpared)
      for (std::size_t i = 0; i < second_wave.size(); ++i) {
        if (EnemyObject* e = second_wave[i].Get()) {
          e->SetMuteki(false);
          e->bullets = spared_bullets[i];
        }
      }
    mode = scene->ResultMode();
    testing_support::TapResultWindow(*world);  // a player taps through the result
    world->RunFrames(1);
    if (!table) break;
    held = held || table->NoCountFlag();
    if (table->CreatedList().size() > openings.size())
      openings.emplace_back(table->CreatedList().size(), table->FrameCount());
  }

  ASSERT_GE(openings.size(), 3u);
  EXPECT_EQ(openings[0].second, 120) << "row 100101 at 2 s";
  EXPECT_EQ(openings[1].second, 720) << "row 100102 at 12 s";
  EXPECT_EQ(openings[2].second, 1800) << "the waiting row opens with the clock held at its 30 s";
  EXPECT_TRUE(held) << "the waiting row held the clock while the second wave stood";
  EXPECT_EQ(openings.size(), rows);
  EXPECT_EQ(mode, game::BattleResultController::Mode::Win);
  const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
  ASSERT_TRUE(kills.has_value());
  using Counts = std::vector<std::pair<int, int>>;
  const Counts expected = {{1010, 7}, {1020, 3}};
  EXPECT_EQ(Counts(kills->begin(), kills->end()), expected);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_SelectArea");
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

// Area 10105 ends with its boss row: a NormalBoss whose portal opens with the
// warning jingle and brings the boss 360 steps later, its music starting at once.
TEST(BattleWavesEndToEnd, TheBossComes360StepsAfterItsWarningWithItsMusic) {
  testing_support::GameWorld world;
  game::Scene_Battle* scene = testing_support::StartAreaBattle(*world, 10105);
  ASSERT_NE(scene, nullptr);
  engine::Ref<game::EnemyTableManager> table(game::EnemyTableManager::Instance(*world));
  constexpr int kBossRow = 1010504;
  std::int64_t opened_at = -1, boss_at = -1;
  std::string bgm_at_opening, bgm_with_boss;
  std::vector<std::int64_t> seen;
  for (int frame = 0; frame < 150 * 60 && boss_at < 0; ++frame) {
    if (scene->State() == State::CONTROLABLE)
      ActAsFamilies(
          *world, seen, [](EnemyObject* e) { return e->bossType == game::BossType::NormalBoss; },
          [&](EnemyObject* e) {
            if (e->bossType == game::BossType::NormalBoss) boss_at = world->time().fixed_step_count;
          });
    world->RunFrames(1);
    ASSERT_TRUE(table) << "the battle ended before its boss came";
    if (opened_at < 0 && table->IsAlreadyCreate(kBossRow)) opened_at = world->time().fixed_step_count;
    if (opened_at >= 0 && bgm_at_opening.empty()) bgm_at_opening = BgmName(*world);
  }
  world->RunFrames(2);
  bgm_with_boss = BgmName(*world);
  ASSERT_GE(opened_at, 0);
  ASSERT_GE(boss_at, 0);
  // The portal counts its delay from its first step after the opening one.
  EXPECT_EQ(boss_at - opened_at, 360);
  EXPECT_NE(bgm_at_opening.find("bgm_15"), std::string::npos) << bgm_at_opening;
  EXPECT_NE(bgm_with_boss.find("bgm_06"), std::string::npos) << bgm_with_boss;
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace

namespace {

// Every demo area of ordinary enemies, fought to the end with the sword,
// each enemy making its own entrance and fall and the talk of an enemy that
// starts one tapped through: won, its kills saved, then the area map, with no
// error on the way.
TEST(BattleWavesEndToEnd, EveryOrdinaryAreaIsWonAgainstItsWalkers) {
  for (int area : {1001, 10101, 10102, 10103, 10104, 10501}) {
    SCOPED_TRACE("area " + std::to_string(area));
    testing_support::GameWorld world;
    testing_support::BundleFixture bundles(*world);
    game::Scene_Battle* scene = bundles.StartAreaBattle(area);
    ASSERT_NE(scene, nullptr);
    const auto mode = testing_support::FightArea(*world, scene, 200 * 60);
    EXPECT_EQ(mode, game::BattleResultController::Mode::Win);
    const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
    EXPECT_TRUE(kills.has_value() && kills->size() > 0);
    EXPECT_EQ(world->CurrentSceneName(), "Scene_SelectArea");
    for (const auto& e : world.log.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
  }
}

}  // namespace

namespace {

// The shipped touch script of sword swipes wins the first demo area, as
// `scripts/run --battle 1001 --seed 1 --input tests/fixtures/battle/area1001_win_input.json` does.
TEST(BattleWavesEndToEnd, TheSwipeScriptWinsTheFirstArea) {
  testing_support::GameWorld world;
  std::string error;
  auto script = engine::InputScript::Load(
      std::filesystem::path(TEST_FIXTURE_DIR) / "battle" / "area1001_win_input.json", error);
  ASSERT_TRUE(script) << error;
  script->ApplyScreen(engine::Input::Of(*world));
  ASSERT_TRUE(game::Scene_BattleDirectStart::Begin(*world, 1001));
  auto mode = game::BattleResultController::Mode::None;
  while (world->time().frame_count < 200 * 60 && world->CurrentSceneName() != "Scene_SelectArea") {
    script->Feed(engine::Input::Of(*world), world->time().frame_count + 1);
    world->RunFrames(1);
    if (const auto* scene = game::Scene_Battle::Instance(*world)) mode = scene->ResultMode();
  }
  EXPECT_EQ(mode, game::BattleResultController::Mode::Win);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_SelectArea");
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
