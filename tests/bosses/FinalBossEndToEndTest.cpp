#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/controls/BattlePlayerController.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/BattleContinueController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/bosses/CommonEnemyDianaI.h"
#include "game/data/GlobalData.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FightArea.h"

namespace {

using EState = game::EnemyObject::EnemyObjectState;

constexpr int kFinalArea = 10510;
constexpr int kFirstForm = 100151;
constexpr int kSecondForm = 100152;
constexpr int kMoonClock = 100153;
constexpr int kEnemyShot = 120501;  // an enemy's orb, the lethal hit on the familiar

// A World run of the final area fought as a player who always hits and
// taps through the talks (FightArea, one frame at a time), watching its
// three stages: the first form, the second form that its death brings and
// the moon-clock boss that the second form's death brings without a
// continue.
class FinalBossRun {
 public:
  FinalBossRun() {
    scene = bundles.StartAreaBattle(kFinalArea);
    battle = engine::Ref<game::Scene_Battle>(scene);
  }
  // One frame; false once the battle scene has gone.
  bool Frame() {
    if (!battle) return false;
    // The wall clock keeps pace with the frames, as in a headless run, so
    // the talks' pages complete and can be tapped.
    if (engine::ManualWallClock* clock = world->manual_clock())
      clock->Set(engine::ManualWallClock::kStartMillis +
                 (static_cast<std::int64_t>(world->time().frame_count) * 1000 + 30) / 60);
    const auto m = testing_support::FightArea(*world, scene, 1);
    if (m != game::BattleResultController::Mode::None) mode = m;
    const auto* registry = game::BattleEnemyManager::Instance(*world);
    if (registry == nullptr) return true;
    for (const auto& ref : registry->EnemyList()) {
      if (!ref) continue;
      if (!first && ref->mst_id == kFirstForm) first = ref;
      if (!second_seen && ref->mst_id == kSecondForm) {
        second = ref;
        second_seen = true;
        second_boss_type = ref->bossType;
        second_bgm = ref->changeBGM;
        second_level = ref->level_vital;
      }
      if (!moon && ref->mst_id == kMoonClock) moon = ref;
    }
    if (const game::EnemyObject* d = first.Get()) first_died = first_died || d->state == EState::DEAD;
    if (const game::EnemyObject* d = second.Get()) {
      second_fought = second_fought || d->state == EState::CONTROLABLE;
      second_died = second_died || d->state == EState::DEAD;
    }
    return true;
  }
  // A hit of an enemy orb on a familiar left with 1 HP, through the real
  // hit pass (for these frames the pass finds the familiar again); true
  // when the battle asks for a continue.
  bool LethalHitOnTheFamiliar() {
    game::BattleTsukaimaObject* familiar = scene->GetCurrentPlayer()->TsukaimaObject();
    game::BulletManager::Instance(*world)->familiar_source = nullptr;
    familiar->HP = 1;
    const engine::Vec3 p = familiar->GetPosition();
    game::BulletFactory::Instance(*world)->Create(kEnemyShot, p.x, p.y, 0, first.Get(), nullptr, 0);
    return world->RunUntil([this] { return scene->State() == game::Scene_Battle::STATE::CONTINUE; }, 30);
  }
  // Taps the continue window's continue button once it takes taps.
  bool TapContinue() {
    using Window = game::BattleContinueController;
    if (!world->RunUntil(
            [&] {
              const Window* w = Window::Instance(*world);
              return w != nullptr && w->state() == Window::State::Controllable;
            },
            300))
      return false;
    engine::SceneObject* button = Window::Instance(*world)->object().Find("Board/ButtonContinue");
    if (button == nullptr) return false;
    button->GetComponent<engine::Button>()->Click();
    return world->RunUntil([&] { return Window::Instance(*world) == nullptr; }, 300);
  }
  int SavedKills(int id) {
    const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
    int n = 0;
    if (kills.has_value())
      for (const auto& [kid, count] : *kills) n += kid == id ? count : 0;
    return n;
  }
  void ExpectNoError() {
    for (const auto& e : world.log.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
  }

  testing_support::GameWorld world;
  testing_support::BundleFixture bundles{*world};
  game::Scene_Battle* scene = nullptr;
  engine::Ref<game::Scene_Battle> battle;
  engine::Ref<game::EnemyObject> first, second, moon;
  bool first_died = false, second_fought = false, second_died = false;
  // What the second form came with (its object goes once it has ended).
  bool second_seen = false;
  game::BossType second_boss_type = game::BossType::None;
  int second_bgm = 0, second_level = 0;
  game::BattleResultController::Mode mode = game::BattleResultController::Mode::None;
};

// With one continue item: the familiar falls once, the continue is tapped,
// the first form dies and hands over to the second form, which comes 360
// steps after its portal opens, fights and dies; the battle is won with
// both forms among the saved kills and goes on to the ending.
TEST(FinalBossEndToEnd, WithAContinueBothFormsFallAndTheBattleEndsInTheEnding) {
  FinalBossRun run;
  ASSERT_NE(run.scene, nullptr);
  run.world->State<game::GlobalData>().SaveData.itemData.AddItem(*run.world,
                                                                 game::Scene_Battle::kContinueItemId, 1);
  bool continued = false;
  for (int frame = 0; frame < 400 * 60 && run.Frame(); ++frame) {
    if (!continued && run.first && run.first->state == EState::CONTROLABLE &&
        run.scene->State() == game::Scene_Battle::STATE::CONTROLABLE) {
      ASSERT_TRUE(run.LethalHitOnTheFamiliar());
      ASSERT_TRUE(run.TapContinue());
      continued = true;
      EXPECT_EQ(run.scene->ContinueCount(), 1);
    }
  }
  EXPECT_TRUE(continued);
  EXPECT_TRUE(run.first_died);
  EXPECT_TRUE(run.second_fought);
  EXPECT_TRUE(run.second_died);
  EXPECT_TRUE(run.second_seen);
  EXPECT_FALSE(run.moon) << "with a continue the battle ends with the second form";
  EXPECT_EQ(run.mode, game::BattleResultController::Mode::Win);
  EXPECT_EQ(run.SavedKills(kFirstForm), 1);
  EXPECT_EQ(run.SavedKills(kSecondForm), 1);
  EXPECT_EQ(run.world->CurrentSceneName(), "Scene_ToEnding");
  EXPECT_TRUE(run.world.log.Contains(engine::LogLevel::Info, "talk group 6401"))
      << "the first form's last words";
  run.ExpectNoError();
}

// Without a continue: the first form stuns itself at its thresholds, dies
// and the second form arrives as the extra boss with music 17; its death
// shows the moon backdrop and the moon-clock boss arrives (that boss's
// fight is not part of this run).
TEST(FinalBossEndToEnd, WithoutAContinueTheSecondFormBringsTheMoonClockBoss) {
  FinalBossRun run;
  ASSERT_NE(run.scene, nullptr);
  int stuns = 0;
  bool was_stunned = false;
  for (int frame = 0; frame < 400 * 60 && !run.moon && run.Frame(); ++frame) {
    if (const game::EnemyObject* d = run.first.Get()) {
      const bool stunned = d->state == EState::STUN;
      stuns += stunned && !was_stunned ? 1 : 0;
      was_stunned = stunned;
    }
  }
  EXPECT_TRUE(run.first_died);
  // Hits go on during a stun: a player who always hits passes the last
  // thresholds while it is stunned, so not every one of them stuns it.
  EXPECT_GE(stuns, 1) << "its thresholds stun it";
  ASSERT_TRUE(run.second_seen) << "the second form arrives";
  EXPECT_EQ(run.second_boss_type, game::BossType::ExtraBoss1);
  EXPECT_EQ(run.second_bgm, 17);
  EXPECT_TRUE(run.second_died);
  ASSERT_TRUE(run.moon) << "the moon-clock boss arrives";
  EXPECT_EQ(run.moon->bossType, game::BossType::ExtraBoss1);
  EXPECT_EQ(run.moon->level_vital, run.second_level + 10);
  EXPECT_TRUE(game::MenuGameData::Instance(*run.world).IsAppleDefeat);
  EXPECT_EQ(run.scene->ContinueCount(), 0);
  EXPECT_TRUE(run.world.log.Contains(engine::LogLevel::Info, "talk group 6401"))
      << "the first form's last words";
  EXPECT_EQ(run.SavedKills(kFirstForm) + run.SavedKills(kSecondForm), 0) << "the battle is not over";
  int kills = 0;
  for (const auto& [id, count] : game::BattleEnemyManager::Instance(*run.world)->EnemyDeadCountList())
    kills += id == kFirstForm || id == kSecondForm ? count : 0;
  EXPECT_EQ(kills, 2);
  run.ExpectNoError();
}

}  // namespace
