#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/hud/BattlePopup.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FightArea.h"

namespace {

constexpr int kSnowArea = 20101;
constexpr int kSnowBoss = 101123;
constexpr int kWeather = 4001;

// A World run of the snow area fought to the end as a player who always
// hits: the snow boss comes with its wave row's music, so its entry queues
// the snow weather and shows the two popup lines in order; it fights
// through its own lottery and dies through its own sequence; the battle is
// won with it among the saved kills, and the area map follows, with no
// error on the way.
TEST(SnowAreaEndToEnd, TheSnowBossBringsTheWeatherAndTheAreaIsWon) {
  testing_support::GameWorld world;
  testing_support::BundleFixture bundles(*world);
  game::Scene_Battle* scene = bundles.StartAreaBattle(kSnowArea);
  ASSERT_NE(scene, nullptr);
  engine::ManualWallClock* clock = world->manual_clock();
  ASSERT_NE(clock, nullptr);
  const std::int64_t start = clock->NowMillis();
  engine::Ref<game::Scene_Battle> battle(scene);
  engine::Ref<game::EnemyObject> boss;
  auto mode = game::BattleResultController::Mode::None;
  bool fought = false, died = false;
  int weather = 0;
  bool weather_at_entry = false;
  std::vector<std::string> popups;
  for (int frame = 0; frame < 300 * 60 && battle; ++frame) {
    clock->Set(start + (static_cast<std::int64_t>(world->time().frame_count) * 1000 + 30) / 60);
    const bool was_fighting = fought;
    const auto m = testing_support::FightArea(*world, scene, 1);
    if (m != game::BattleResultController::Mode::None) mode = m;
    if (!battle) break;
    const auto* registry = game::BattleEnemyManager::Instance(*world);
    if (!boss && registry != nullptr)
      for (const auto& ref : registry->EnemyList())
        if (ref && ref->mst_id == kSnowBoss) boss = ref;
    if (game::EnemyObject* e = boss.Get()) {
      fought = fought || e->state == game::EnemyObject::EnemyObjectState::CONTROLABLE;
      died = died || e->state == game::EnemyObject::EnemyObjectState::DEAD ||
             e->state == game::EnemyObject::EnemyObjectState::END;
    }
    if (auto* bullets = game::BulletManager::Instance(*world))
      for (const auto& r : bullets->PendingRequests())
        if (r.mst_id == kWeather) {
          ++weather;
          weather_at_entry = fought && !was_fighting;
        }
    if (auto* manager = game::BattlePopupManager::Instance(*world))
      if (const game::BattlePopup* popup = manager->battle_popup.Get())
        if (!popup->MessageText().empty() && (popups.empty() || popups.back() != popup->MessageText()))
          popups.push_back(popup->MessageText());
  }
  EXPECT_TRUE(fought);
  EXPECT_TRUE(died);
  EXPECT_EQ(weather, 1);
  EXPECT_TRUE(weather_at_entry) << "queued on the step the boss became controllable";
  const std::vector<std::string> expected{game::CommonMessage::Get(*world, 1200011),
                                          game::CommonMessage::Get(*world, 1200012)};
  EXPECT_EQ(popups, expected);
  EXPECT_EQ(mode, game::BattleResultController::Mode::Win);
  EXPECT_EQ(world->CurrentSceneName(), "Scene_SelectArea");
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "talk group 6201")) << "the death's own talk";
  const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
  ASSERT_TRUE(kills.has_value());
  bool killed = false;
  for (const auto& [id, count] : *kills) killed = killed || (id == kSnowBoss && count > 0);
  EXPECT_TRUE(killed);
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
