#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ImageEffect.h"
#include "game/battle/bullets/BulletCreaterFromBullet.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/bullets/WaitAndFallBullet.h"
#include "game/battle/map/BattleMapBulletCreater.h"
#include "game/battle/map/BattleMapCustomController00002001.h"
#include "game/battle/map/BattleMapCustomController00010510.h"
#include "game/battle/map/BattleMapCustomController00011205.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/BattleStart.h"

namespace {

using game::BattleMapCustomController;

void ExpectNoErrors(testing_support::GameWorld& world) {
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

// The windmill's map throws two bouncing blades from its fan emitter at
// 20 s and fires its timetable: the whirling leaf at 35 s, where the map
// places it.
TEST(MapContent, TheWindmillMapFiresItsEmitterAndTimetable) {
  testing_support::GameWorld world;
  ASSERT_NE(testing_support::StartAreaBattle(*world, 10104), nullptr);
  auto* map = game::BattleMapController::Instance(*world);
  ASSERT_NE(map, nullptr);
  auto* timetable = map->object().GetComponent<game::BattleMapBulletCreater>();
  ASSERT_NE(timetable, nullptr);
  auto live = [&](int id) {
    std::vector<const game::CommonBullet*> out;
    for (const auto& ref : game::BulletManager::Instance(*world)->BulletList())
      if (ref.Get() != nullptr && ref->mst_id == id)
        out.push_back(dynamic_cast<const game::CommonBullet*>(ref.Get()));
    return out;
  };
  // The area's walkers are kept from fighting, so the battle runs on.
  std::size_t blades = 0;
  for (int i = 0; i < 40 * 60 && timetable->Cnt() <= 35 * 60 + 1; ++i) {
    for (const auto& ref : game::BattleEnemyManager::Instance(*world)->EnemyList())
      if (game::EnemyObject* e = ref.Get()) e->bullets.clear();
    world->RunFrames(1);
    blades = std::max(blades, live(130001).size());
  }
  ASSERT_GT(timetable->Cnt(), 35 * 60 + 1);
  EXPECT_EQ(blades, 2u);
  const auto leaves = live(130002);
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_NEAR(leaves[0]->x, -300, 10);  // a step of flight from (-300, 0)
  EXPECT_NEAR(leaves[0]->y, 0, 10);
  ExpectNoErrors(world);
}

// The rain of area 10103 is a weather bullet whose emitters scatter drops.
TEST(MapContent, TheRainBulletScattersItsDrops) {
  testing_support::GameWorld world;
  ASSERT_NE(testing_support::StartAreaBattle(*world, 10103), nullptr);
  world->RunFixedSteps(60);
  int drops = 0;
  bool rain = false;
  for (const auto& ref : game::BulletManager::Instance(*world)->BulletList()) {
    if (ref.Get() == nullptr) continue;
    drops += ref->mst_id == 130007 ? 1 : 0;
    rain = rain || ref->mst_id == 4000;
  }
  EXPECT_TRUE(rain);
  EXPECT_GT(drops, 10);
  ExpectNoErrors(world);
}

// The moon map starts on its table backdrop and forgets an earlier apple;
// its far backdrop remembers it for the ending.
TEST(MapContent, TheMoonMapSwitchesItsBackdrops) {
  testing_support::GameWorld world;
  testing_support::BundleFixture bundles(*world);
  game::MenuGameData::Instance(*world).IsAppleDefeat = true;
  ASSERT_NE(bundles.StartAreaBattle(10510), nullptr);
  auto* moon = BattleMapCustomController::Find<game::BattleMapCustomController00010510>(*world);
  ASSERT_NE(moon, nullptr);
  EXPECT_FALSE(game::MenuGameData::Instance(*world).IsAppleDefeat);
  EXPECT_TRUE(moon->table_root->activeSelf());
  EXPECT_FALSE(moon->far_bg_root->activeSelf());
  moon->ChangeBG(1);
  EXPECT_FALSE(moon->table_root->activeSelf());
  EXPECT_TRUE(moon->far_bg_moon_root->activeSelf());
  EXPECT_TRUE(game::MenuGameData::Instance(*world).IsAppleDefeat);
  ExpectNoErrors(world);
}

// The snow area's map starts without snow and fades it in when asked.
TEST(MapContent, TheSnowMapFadesItsSnowIn) {
  testing_support::GameWorld world;
  testing_support::BundleFixture bundles(*world);
  ASSERT_NE(bundles.StartAreaBattle(20101), nullptr);
  auto* snow = BattleMapCustomController::Find<game::BattleMapCustomController00011205>(*world);
  ASSERT_NE(snow, nullptr);
  ASSERT_NE(snow->snow.Get(), nullptr);
  EXPECT_FALSE(snow->snow->IsOn());
  snow->SnowActive();
  world->RunFrames(90);
  EXPECT_TRUE(snow->snow->IsOn());
  EXPECT_FLOAT_EQ(snow->snow->Amount(), 0.25f);
  ExpectNoErrors(world);
}

// Every kind's shipped template carries its kind, for its attack row.
TEST(BulletContent, KindTemplatesCarryTheirKinds) {
  testing_support::GameWorld world;
  ASSERT_NE(testing_support::StartAreaBattle(*world, 10101), nullptr);
  struct Case {
    int id;
    const char* kind;
  };
  const Case cases[] = {
      {120104, "WaitAndFallBullet"}, {120407, "WaitAndFallBullet"}, {120105, "BrokenRockBullet"},
      {120106, "BrokenRockBullet"},  {120207, "SunBullet"},         {101092, "StopAndGotoTargetBullet"},
      {130001, "RefrectBullet"},     {130002, "CurveBullet"},       {130003, "SatelliteBullet"},
      {130004, "SpearBullet"},       {130005, "DivisionBullet"},    {130006, "FrozenBitBullet"},
      {130007, "DropBullet"},        {130008, "JumpingBullet"}};
  auto* factory = game::BulletFactory::Instance(*world);
  for (const Case& c : cases) {
    game::BulletObject* b = factory->Create(c.id, 0, 0, 0, nullptr, nullptr, 0);
    ASSERT_NE(b, nullptr) << c.id;
    EXPECT_EQ(b->TypeName(), c.kind) << c.id;
    b->Dispose();
  }
  ExpectNoErrors(world);
}

// The bosses' falling stones hang 60 steps and drop from up to 1800: each
// lands, once, within its life.
TEST(BulletContent, FallingStonesLandWithinTheirLife) {
  testing_support::GameWorld world;
  ASSERT_NE(testing_support::StartAreaBattle(*world, 10101), nullptr);
  for (const int id : {120103, 120104, 120407}) {
    auto* stone = dynamic_cast<game::WaitAndFallBullet*>(
        game::BulletFactory::Instance(*world)->Create(id, 0, 0, 1800, nullptr, nullptr, 0));
    ASSERT_NE(stone, nullptr) << id;
    int landings = 0;
    stone->SetWaitFrame(id == 120103 ? 180 : 60);
    stone->SetOnFallFinish([&landings] { ++landings; });
    ASSERT_TRUE(world->RunUntil(
        [&] {
          return stone->state != game::BulletObject::BulletObjectState::CONTROLABLE &&
                 stone->state != game::BulletObject::BulletObjectState::APPEAR;
        },
        1000))
        << id;
    EXPECT_EQ(landings, 1) << id;
    EXPECT_EQ(stone->high, 0) << id;
  }
}

}  // namespace
