#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemyWarpMachine2.h"
#include "game/enemies/ZakoLifeGauge.h"
#include "tests/support/game/AreaBattle.h"

using game::CommonEnemyWarpMachine2;
using Machine = game::CommonEnemyWarpMachine2::WarpMachineState;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kWarpMachine = 3030;
constexpr int kSwordAttack = 1000;  // the familiar's sword slash

bool GaugeShown(const game::EnemyObject* e) {
  const auto* g = dynamic_cast<const game::ZakoLifeGauge*>(e->HPGauge());
  if (g == nullptr) return false;
  const engine::SceneObject* node = g->disp_root.Get() != nullptr ? g->disp_root.Get() : &g->object();
  return node->LocalScale().x != 0;
}

// The warp machine of area 10104 (two revivals in its template), beaten by
// the familiar's sword (or killed by force) while revivals remain: it breaks
// (a kill counted, invulnerable, gauge hidden), swaps tiles with the familiar
// with a warp flash 50 above each tile, walks on broken, starts reviving after
// 600 counted steps and stands again 40 later with full HP. Its third defeat
// is its death: three kills in all.
TEST(CommonEnemyWarpMachine2, ItSwapsAndRevivesTwiceThenDies) {
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "forced kills" : "sword");
    kind_test::AreaBattle b(10104);
    ASSERT_TRUE(b.Ready());
    b.FamiliarAt(2, -3);
    auto* m = b.Spawn<CommonEnemyWarpMachine2>(kWarpMachine, -2, 4, 4);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->revive_num, 2);
    ASSERT_TRUE(b.world->RunUntil([&] { return m->state == EState::CONTROLABLE; }, 60));
    auto* registry = game::BattleEnemyManager::Instance(*b.world);
    auto kills = [&] {
      const int* n = registry->EnemyDeadCountList().Find(kWarpMachine);
      return n != nullptr ? *n : 0;
    };
    auto beat = [&] {
      if (forced) {
        registry->ForceKillEnemy(kWarpMachine);
        return true;
      }
      m->HP = 1;
      const engine::Vec3 p = m->GetDamagePosition() + m->collision_objects[0]->LocalPosition();
      game::BulletFactory::Instance(*b.world)->Create(kSwordAttack, p.x, p.y, 0, b.familiar, nullptr, 0);
      return b.world->RunUntil([&] { return m->HP <= 0; }, 20);
    };
    for (int defeat = 1; defeat <= 2; ++defeat) {
      SCOPED_TRACE("defeat " + std::to_string(defeat));
      const int mx = m->tileX, my = m->tileY;
      const int fx = b.familiar->tileX, fy = b.familiar->tileY;
      b.NewBullets(game::CommonEnemyWarpMachine2::kAttackWarp);
      ASSERT_TRUE(beat());
      EXPECT_EQ(m->GetWarpMachineState(), Machine::Dead);
      EXPECT_EQ(m->state, EState::CONTROLABLE);
      EXPECT_EQ(kills(), defeat);
      EXPECT_TRUE(m->IsMuteki());
      EXPECT_FALSE(GaugeShown(m));
      EXPECT_EQ(b.familiar->tileX, mx);
      EXPECT_EQ(b.familiar->tileY, my);
      EXPECT_EQ(m->tileX, fx);
      EXPECT_EQ(m->tileY, fy);
      b.world->RunFixedSteps(2);
      std::vector<std::vector<float>> flashes;
      for (const auto* f : b.NewBullets(game::CommonEnemyWarpMachine2::kAttackWarp))
        flashes.push_back({f->x, f->y, f->high});
      std::sort(flashes.begin(), flashes.end());
      std::vector<std::vector<float>> tiles_at = {{mx * 50.0f, my * 50.0f, 50.0f},
                                                  {fx * 50.0f, fy * 50.0f, 50.0f}};
      std::sort(tiles_at.begin(), tiles_at.end());
      EXPECT_EQ(flashes, tiles_at);
      // Broken, it walks on and a slash does nothing.
      const int hp = m->HP;
      const engine::Vec3 p = m->GetDamagePosition() + m->collision_objects[0]->LocalPosition();
      game::BulletFactory::Instance(*b.world)->Create(kSwordAttack, p.x, p.y, 0, b.familiar, nullptr, 0);
      int broken = 2, tiles = 0;
      while (m->GetWarpMachineState() == Machine::Dead && broken < 2000) {
        const int tx = m->tileX, ty = m->tileY;
        b.world->RunFixedSteps(1);
        if (m->tileX != tx || m->tileY != ty) ++tiles;
        ++broken;
      }
      EXPECT_EQ(m->HP, hp);
      EXPECT_GT(tiles, 0);
      // 600 counted steps broken and the step that starts the revival; the
      // slash's step already counted one.
      EXPECT_EQ(broken, forced ? 601 : 600);
      ASSERT_EQ(m->GetWarpMachineState(), Machine::Prepare);
      int preparing = 0;
      while (m->GetWarpMachineState() == Machine::Prepare && preparing < 200) {
        b.world->RunFixedSteps(1);
        ++preparing;
      }
      EXPECT_EQ(preparing, 40);  // the revival counts from the step it starts in
      EXPECT_EQ(m->GetWarpMachineState(), Machine::Active);
      EXPECT_EQ(m->HP, m->GetHPMax());
      EXPECT_FALSE(m->IsMuteki());
      EXPECT_TRUE(GaugeShown(m));
    }
    ASSERT_TRUE(beat());
    EXPECT_EQ(m->state, EState::DEAD);
    EXPECT_EQ(kills(), 3);
  }
}

}  // namespace
