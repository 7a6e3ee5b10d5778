#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/result/BattleResultController.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/data/GlobalData.h"
#include "game/enemies/CommonEnemyGoblinShaman.h"
#include "game/enemies/CommonEnemyGoblinZombie.h"
#include "tests/enemies/AreaWin.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/game/FightArea.h"

namespace {

constexpr int kSwordAttack = 1000;  // the familiar's sword slash

// The demo areas of the kinds bound to others, fought to the end by a player
// who always hits: the scarecrows, crows and the warp machine of 10104 (the
// machine breaks, swaps with the familiar and revives twice before its third
// defeat) and the dancers of 10101. Each battle is won, its kills saved,
// with no error on the way.
TEST(BoundKindsEndToEnd, TheAreasOfTheBoundKindsAreWonThroughTheHitPass) {
  const struct {
    int area;
    std::map<int, int> least_kills;  // enemy id: kills at least
  } cases[] = {
      {10104, {{2020, 1}, {3010, 1}, {3030, 3}}},
      {10101, {{1080, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("area " + std::to_string(c.area));
    std::map<int, int> saved = enemies_test::WinArea(c.area);
    for (const auto& [id, least] : c.least_kills) EXPECT_GE(saved[id], least) << "kills of enemy " << id;
  }
}

// Area 10501 (a bundle-only world) fought by a player who spares each
// goblin shaman until its first summon is over and hits everything
// else on every frame: the zombies of the shamans' own portals collapse
// while a shaman lives (invulnerable, no kill) and die, each with its kill,
// once no shaman is left. The battle is won with the kills of both saved.
TEST(BoundKindsEndToEnd, TheShamansAreaIsWonWithTheZombiesOfTheirPortals) {
  testing_support::GameWorld world;
  testing_support::BundleFixture bundles(*world);
  game::Scene_Battle* scene = bundles.StartAreaBattle(10501);
  ASSERT_NE(scene, nullptr);
  engine::Ref<game::Scene_Battle> battle(scene);
  game::BulletManager::Instance(*world)->familiar_source = [](std::vector<game::BattleCharObject*>&) {};
  auto mode = game::BattleResultController::Mode::None;
  bool collapsed = false;
  for (int frame = 0; frame < 240 * 60 && battle; ++frame) {
    if (scene->State() == game::Scene_Battle::STATE::CONTROLABLE) {
      auto* registry = game::BattleEnemyManager::Instance(*world);
      auto* bullets = game::BulletFactory::Instance(*world);
      game::BattleTsukaimaObject* familiar = scene->GetCurrentPlayer()->TsukaimaObject();
      for (const auto& ref : registry->EnemyList()) {
        game::EnemyObject* e = ref.Get();
        if (auto* z = dynamic_cast<game::CommonEnemyGoblinZombie*>(e))
          collapsed = collapsed || z->GetDeadState() == game::CommonEnemyGoblinZombie::DeadState::SemiDead;
        if (auto* s = dynamic_cast<game::CommonEnemyGoblinShaman*>(e);
            s != nullptr && s->ZombiCreateCount() == 0)
          continue;
        if (e == nullptr || e->IsMuteki() || !e->IsActiveState()) continue;
        const engine::Vec3 p = e->GetDamagePosition() + e->collision_objects[0]->LocalPosition();
        bullets->Create(kSwordAttack, p.x, p.y, 0, familiar, nullptr, 0);
      }
    }
    mode = scene->ResultMode();
    testing_support::TapBattleTalk(*world);
    testing_support::TapResultWindow(*world);
    world->RunFrames(1);
  }
  EXPECT_EQ(mode, game::BattleResultController::Mode::Win);
  EXPECT_TRUE(collapsed) << "a zombie collapsed while a shaman lived";
  const auto& kills = world->State<game::GlobalData>().SaveData.battleData.enemyDefeatCountList;
  ASSERT_TRUE(kills.has_value());
  std::map<int, int> saved;
  for (const auto& [id, count] : *kills) saved[id] = count;
  EXPECT_EQ(saved[1050], 2);
  EXPECT_GE(saved[1070], 4) << "at least one summon's zombies";
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
