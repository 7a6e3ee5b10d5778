/*
 * Fights whole boss battles frame by frame and checks how they end. Each turn of a loop sets the
 * manual clock, lets FightArea play one frame, then samples the enemies, and in the crown hall the
 * bullet requests and popup too, into flags and counts that outlast the objects they were read
 * from. The loop ends when the battle scene is gone or the frame limit is reached. The checks
 * after it read those samples, the current scene, the log and the saved kills.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/hud/BattlePopup.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"
#include "game/enemies/EnemyObject.h"
#include "tests/bosses/BossTestSupport.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"
#include "tests/support/game/FightArea.h"

namespace {

constexpr int kMoonTowerArea = 30104;
constexpr int kMoonClock = 100153;

// World runs of the boss areas, fought to the end as a player who always
// hits and taps through the talks: each boss enters, talks, fights through
// its own lottery, dies through its own sequence (its after-battle talk
// among it), the battle is won with the boss among its saved kills, and the
// area map follows, with no error on the way.
TEST(BossAreasEndToEnd, EachBossAreaIsWonThroughItsBossesOwnSequence) {
  const struct {
    int area;
    int boss;
    const char* before_talk;
    const char* after_talk;
  } cases[] = {
      {boss_test::kGamotArea, boss_test::kGamot, "talk group 42", "talk group 43"},
      {boss_test::kCinnammonArea, boss_test::kCinnammon, "talk group 44", "talk group 45"},
      {boss_test::kLotusArea, boss_test::kLotus, "talk group 5001", "talk group 5002"},
      {kMoonTowerArea, kMoonClock, "talk group 6601", "talk group 6602"},
  };
  // Each case builds its own world, so the log and the saved kills read at the end come from this
  // battle alone.
  for (const auto& c : cases) {
    SCOPED_TRACE("area " + std::to_string(c.area));
    testing_support::GameWorld world;
    testing_support::BundleFixture bundles(*world);
    game::Scene_Battle* scene = bundles.StartAreaBattle(c.area);
    ASSERT_NE(scene, nullptr);
    // The wall clock keeps pace with the frames, as in a headless run, so
    // the talks' pages complete and can be tapped.
    engine::ManualWallClock* clock = world->manual_clock();
    ASSERT_NE(clock, nullptr);
    const std::int64_t start = clock->NowMillis();
    // FightArea takes the raw scene pointer, and this reference guards it: the loop tests it
    // before each frame and stops once the scene is gone.
    engine::Ref<game::Scene_Battle> battle(scene);
    engine::Ref<game::EnemyObject> boss;
    auto mode = game::BattleResultController::Mode::None;
    bool fought = false, died = false, drawn_far = false;
    float death_high = 0;
    // At most 18000 frames, 300 seconds at 60 a second, so a battle that never finishes fails the
    // checks below instead of hanging.
    for (int frame = 0; frame < 300 * 60 && battle; ++frame) {
      // Worked out from the frame count each time, so rounding errors do not add up. Adding 30
      // before the division rounds to the nearest millisecond: frame 1 gives 1030 / 60 = 17, frame
      // 2 gives 2030 / 60 = 33, frame 3 gives 50.
      clock->Set(start + (static_cast<std::int64_t>(world->time().frame_count) * 1000 + 30) / 60);
      const auto m = testing_support::FightArea(*world, scene, 1);
      // A frame that reports None leaves the stored result alone, so the win is still there after
      // the loop.
      if (m != game::BattleResultController::Mode::None) mode = m;
      const auto* registry = game::BattleEnemyManager::Instance(*world);
      // The list is searched only while no boss is held; from then on the reference follows it,
      // whether or not it stays listed.
      if (!boss && registry != nullptr)
        for (const auto& ref : registry->EnemyList())
          if (ref && ref->mst_id == c.boss) boss = ref;
      if (game::EnemyObject* e = boss.Get()) {
        fought = fought || e->state == game::EnemyObject::EnemyObjectState::CONTROLABLE;
        if (e->state == game::EnemyObject::EnemyObjectState::DEAD ||
            e->state == game::EnemyObject::EnemyObjectState::END) {
          died = true;
          // The peak is kept, not the last value, and only over dying frames, so a height reached
          // while entering or fighting cannot meet the check.
          death_high = std::max(death_high, e->high);
          // The first sprite stands for the whole rig; a boss with no such rig, or a rig with no
          // sprites, leaves the flag as it was.
          const auto* rig = e->object().GetComponentInChildren<game::EnemyMultiPartsAnimeController>();
          drawn_far = drawn_far || (rig != nullptr && !rig->GetAllSprites().empty() &&
                                    rig->GetAllSprites()[0]->sorting_layer ==
                                        game::EnemyAnimeController::kLayerDistantBGNumber);
        }
      }
    }
    EXPECT_TRUE(fought);
    EXPECT_TRUE(died);
    // Each of these bosses leaves in its own way, so only its own trace is checked; the moon
    // tower's boss has none here.
    if (c.boss == boss_test::kGamot) EXPECT_FLOAT_EQ(death_high, 1500.0f) << "it flies off";
    if (c.boss == boss_test::kLotus) EXPECT_FLOAT_EQ(death_high, 1500.0f) << "its coffin rises away";
    if (c.boss == boss_test::kCinnammon) EXPECT_TRUE(drawn_far) << "it sinks on the distant layer";
    EXPECT_EQ(mode, game::BattleResultController::Mode::Win);
    EXPECT_EQ(world->CurrentSceneName(), "Scene_SelectArea");
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, c.before_talk));
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, c.after_talk)) << "the death's own talk";
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "アクション抽選")) << "the boss drew its actions";
    const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
    ASSERT_TRUE(kills.has_value());
    bool killed = false;
    // An entry for the boss with a count of 0 does not pass as a kill.
    for (const auto& [id, count] : *kills) killed = killed || (id == c.boss && count > 0);
    EXPECT_TRUE(killed) << "boss " << c.boss << " was killed";
    for (const auto& e : world.log.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
  }
}

// The crown hall: the crown boss talks, fights and dies; dying it brings the
// snow and its hand-over talk, and the snow boss comes through its portal
// (after the crown boss's death, with no warning), fights and dies; the
// battle is won with both among the saved kills, then the area map.
TEST(BossAreasEndToEnd, TheCrownHallIsWonThroughTheHandOverToTheSnowBoss) {
  constexpr int kSnowBoss = 101123;
  constexpr int kWeather = 4001;
  testing_support::GameWorld world;
  testing_support::BundleFixture bundles(*world);
  game::Scene_Battle* scene = bundles.StartAreaBattle(boss_test::kCrownArea);
  ASSERT_NE(scene, nullptr);
  engine::ManualWallClock* clock = world->manual_clock();
  ASSERT_NE(clock, nullptr);
  const std::int64_t start = clock->NowMillis();
  engine::Ref<game::Scene_Battle> battle(scene);
  engine::Ref<game::EnemyObject> crown, snow;
  auto mode = game::BattleResultController::Mode::None;
  bool crown_died = false, snow_after_crown = false, snow_died = false, snow_fought = false;
  int weather = 0, popups = 0;
  // Two bosses fought in turn get a longer limit, 420 * 60 = 25200 frames.
  for (int frame = 0; frame < 420 * 60 && battle; ++frame) {
    clock->Set(start + (static_cast<std::int64_t>(world->time().frame_count) * 1000 + 30) / 60);
    const auto m = testing_support::FightArea(*world, scene, 1);
    if (m != game::BattleResultController::Mode::None) mode = m;
    if (const auto* registry = game::BattleEnemyManager::Instance(*world))
      for (const auto& ref : registry->EnemyList()) {
        if (!ref) continue;
        if (!crown && ref->mst_id == boss_test::kCrown) crown = ref;
        if (!snow && ref->mst_id == kSnowBoss) {
          snow = ref;
          // Recorded when the snow boss is found. The crown boss's death is sampled below, after
          // this scan, so the flag is true only if that death was seen on an earlier frame.
          snow_after_crown = crown_died;
        }
      }
    if (game::EnemyObject* e = crown.Get())
      crown_died = crown_died || e->IsDeadState() || e->state == game::EnemyObject::EnemyObjectState::END;
    // The queue is read once a frame, so a request still waiting on the next frame counts again;
    // the expected total of 0 is not affected.
    if (auto* bullets = game::BulletManager::Instance(*world))
      for (const auto& r : bullets->PendingRequests()) weather += r.mst_id == kWeather ? 1 : 0;
    // Counts frames on which the popup holds a text, not separate popups, so a single such frame
    // fails the check below.
    if (auto* manager = game::BattlePopupManager::Instance(*world))
      if (const game::BattlePopup* popup = manager->battle_popup.Get())
        popups += popup->MessageText().empty() ? 0 : 1;
    if (game::EnemyObject* e = snow.Get())
      snow_fought = snow_fought || e->state == game::EnemyObject::EnemyObjectState::CONTROLABLE;
    if (game::EnemyObject* e = snow.Get())
      snow_died = snow_died || e->state == game::EnemyObject::EnemyObjectState::DEAD ||
                  e->state == game::EnemyObject::EnemyObjectState::END;
  }
  EXPECT_TRUE(crown_died);
  EXPECT_TRUE(snow_after_crown) << "the snow boss comes through the dying crown boss's portal";
  EXPECT_TRUE(snow_fought);
  EXPECT_TRUE(snow_died);
  EXPECT_EQ(weather, 0) << "the second boss's row has no music: no weather of its own";
  EXPECT_EQ(popups, 0);
  EXPECT_EQ(mode, game::BattleResultController::Mode::Win);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_SelectArea");
  for (const char* talk : {"talk group 6101", "talk group 6102", "talk group 6103"})
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, talk)) << talk;
  const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
  ASSERT_TRUE(kills.has_value());
  for (const int boss : {boss_test::kCrown, kSnowBoss}) {
    bool killed = false;
    for (const auto& [id, count] : *kills) killed = killed || (id == boss && count > 0);
    EXPECT_TRUE(killed) << "boss " << boss << " was killed";
  }
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
