#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Ref.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/battle/map/BattleMapController.h"
#include "game/enemies/CommonEnemyWorm.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/enemies/ZakoLifeGauge.h"
#include "tests/support/game/AreaBattle.h"

using Worm = game::CommonEnemyWorm;
using Dive = game::CommonEnemyWorm::DiveState;
using EState = game::EnemyObject::EnemyObjectState;
using Tile = game::BattleMapController::TileType;

namespace {

constexpr int kWorm = 2040;

// The worm of area 10104, made from its pooled template; the tiles it walks
// are counted as it goes.
class WormTest : public ::testing::Test {
 protected:
  Worm* Spawn() {
    Worm* w = b.Spawn<Worm>(kWorm, 2, 4, 4);
    if (w != nullptr) w->HP = w->HPMax = 1000000;
    return w;
  }
  // Steps until pred, counting the tile changes on the way.
  int Walk(Worm* w, const std::function<bool()>& pred, int max_steps) {
    int tiles = 0;
    int tx = w->tileX, ty = w->tileY;
    for (int i = 0; i < max_steps && !pred(); ++i) {
      b.world->RunFixedSteps(1);
      if (w->tileX != tx || w->tileY != ty) {
        ++tiles;
        tx = w->tileX;
        ty = w->tileY;
      }
    }
    return tiles;
  }
  static float ShadowAlpha(const Worm* w) {
    const game::BattleShadow* s = w->Shadow();
    return s != nullptr && s->sprite ? s->sprite->color.a : -1.0f;
  }
  static float GaugeScale(const Worm* w) {
    const auto* g = dynamic_cast<const game::ZakoLifeGauge*>(w->HPGauge());
    if (g == nullptr) return -1.0f;
    const engine::SceneObject* node = g->disp_root ? g->disp_root.Get() : &g->object();
    return node->LocalScale().x;
  }

  kind_test::AreaBattle b{10104};
};

// After 8 tiles the worm dives where it stands: 36 steps of diving, 240
// underground (shadow clear, gauge hidden) and 36 of surfacing on the drawn
// free Ground tile, invulnerable throughout; then it walks on.
TEST_F(WormTest, ItDivesAfterEightTilesAndSurfacesOnTheDrawnTile) {
  ASSERT_TRUE(b.Ready());
  Worm* w = Spawn();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Walk(
                w, [&] { return w->GetDiveState() == Dive::Diving; }, 2000),
            8);
  ASSERT_EQ(w->GetDiveState(), Dive::Diving);
  EXPECT_TRUE(w->IsMuteki());
  const float x = w->x, y = w->y;
  const engine::Vec3 target = w->TargetPos();
  int steps = 0, underground = 0;
  while (w->GetDiveState() != Dive::None && steps < 1000) {
    EXPECT_TRUE(w->IsMuteki()) << "step " << steps;
    if (w->GetDiveState() != Dive::Appear) {
      EXPECT_EQ(w->x, x) << "it stays where it dived";
      EXPECT_EQ(w->y, y);
    }
    if (w->GetDiveState() == Dive::Move) {
      ++underground;
      EXPECT_EQ(ShadowAlpha(w), 0.0f);
      EXPECT_EQ(GaugeScale(w), 0.0f);
    }
    b.world->RunFixedSteps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 37 + 241 + 37);
  EXPECT_EQ(underground, 241);
  EXPECT_FALSE(w->IsMuteki());
  EXPECT_EQ(ShadowAlpha(w), 1.0f);
  EXPECT_EQ(GaugeScale(w), 1.0f);
  EXPECT_EQ(w->tileX * 50.0f, target.x);
  EXPECT_EQ(w->tileY * 50.0f, target.y);
  EXPECT_EQ(game::BattleMapController::Instance(*b.world)->GetCollisionCenter(w->tileX, w->tileY),
            Tile::Ground);
  EXPECT_EQ(w->GetState(), game::CommonEnemy::State::MOVE) << "walking on at once";
}

// A worm that finds no place (a reach off the map) walks on and tries
// again eight tiles later.
TEST_F(WormTest, OneThatFindsNoPlaceWalksEightMoreTiles) {
  ASSERT_TRUE(b.Ready());
  Worm* w = Spawn();
  ASSERT_NE(w, nullptr);
  w->movable_min_distance = 40;
  w->movable_max_distance = 40;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(Walk(
                  w, [&] { return w->MoveCount() >= 8; }, 2000),
              8);
    // The try comes at the next move start (after a lunge there may be).
    EXPECT_EQ(Walk(
                  w, [&] { return w->MoveCount() == 0; }, 300),
              0);
    EXPECT_EQ(w->MoveCount(), 0) << "the try restarts the count";
    EXPECT_EQ(w->GetDiveState(), Dive::None);
    EXPECT_TRUE(game::enemy_kind::IsNoTile(w->TargetPos()));
    EXPECT_FALSE(w->IsMuteki());
  }
}

}  // namespace
