#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/battle/map/BattleMapController.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/CommonEnemyKakashi.h"
#include "game/enemies/CommonEnemyKarasu.h"
#include "game/enemies/EnemyLifeGaugeBase.h"
#include "tests/support/game/AreaBattle.h"

using game::CommonEnemyKakashi;
using game::CommonEnemyKarasu;
using Rest = game::CommonEnemyKarasu::RestState;
using Jump = game::CommonEnemyKakashi::JumpState;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kScarecrow = 2020;
constexpr int kCrow = 3010;
constexpr int kFused = 3020;

// A crow of area 10104 flies its walker route: it lands only at a move
// start while not hunting the familiar, on a Ground tile, after 15 tiles;
// the landing takes 30 steps (its height from defHigh down to 0), the rest
// 200 on the ground, the take-off 30 back up; it counts as resting from landing to the end of
// the take-off and does not move meanwhile.
TEST(CommonEnemyKarasu, ItLandsOnlyUnhuntingOnGroundAfterItsTiles) {
  kind_test::AreaBattle b(10104);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(3, -4);
  auto* crow = b.Spawn<CommonEnemyKarasu>(kCrow, 2, 4, 4);
  ASSERT_NE(crow, nullptr);
  const float def_high = crow->MstEnemyRow()->defHigh;
  ASSERT_GT(def_high, 0);
  const auto* map = game::BattleMapController::Instance(*b.world);
  ASSERT_NE(map, nullptr);
  struct Run {
    Rest state;
    int steps = 0;
    float low = 1e9f, top = -1e9f;
  };
  std::vector<Run> runs{{crow->GetRestState()}};
  int tiles = 0;
  int landings = 0;
  bool found_before = false;
  float x = 0, y = 0;
  for (int i = 0; i < 20000 && landings < 2; ++i) {
    const int tx = crow->tileX, ty = crow->tileY;
    found_before = crow->Found();
    b.world->RunFixedSteps(1);
    if (crow->tileX != tx || crow->tileY != ty) ++tiles;
    if (crow->GetRestState() != runs.back().state) {
      runs.push_back({crow->GetRestState()});
      if (runs.back().state == Rest::Landing) {
        ++landings;
        EXPECT_FALSE(found_before) << "a hunting crow never lands";
        EXPECT_EQ(tiles, 15);
        EXPECT_EQ(map->GetCollisionCenter(crow->tileX, crow->tileY),
                  game::BattleMapController::TileType::Ground);
        tiles = 0;
        x = crow->x;
        y = crow->y;
      }
    }
    Run& r = runs.back();
    ++r.steps;
    r.low = std::min(r.low, crow->high);
    r.top = std::max(r.top, crow->high);
    EXPECT_EQ(crow->IsRest(), r.state != Rest::None);
    if (r.state != Rest::None) {
      EXPECT_EQ(crow->x, x);
      EXPECT_EQ(crow->y, y);
    }
  }
  ASSERT_EQ(landings, 2);
  // The runs of the first rest.
  std::size_t k = 0;
  while (k < runs.size() && runs[k].state != Rest::Landing) ++k;
  ASSERT_LE(k + 4, runs.size());
  // The landing counts from its move start's step: 30 steps down from
  // defHigh; the ground is reached in the step the rest begins.
  EXPECT_EQ(runs[k].steps, 30);
  EXPECT_FLOAT_EQ(runs[k].top, def_high);
  EXPECT_NEAR(runs[k].low, def_high / 30, 1e-4f);
  EXPECT_EQ(runs[k + 1].state, Rest::Rest);
  EXPECT_EQ(runs[k + 1].steps, 201);
  EXPECT_EQ(runs[k + 1].top, 0.0f);
  EXPECT_EQ(runs[k + 2].state, Rest::TakeOff);
  EXPECT_EQ(runs[k + 2].steps, 31);
  EXPECT_EQ(runs[k + 2].low, 0.0f);
  EXPECT_NEAR(runs[k + 2].top, def_high * 29 / 30, 1e-4f);
  EXPECT_EQ(runs[k + 3].state, Rest::None);
  EXPECT_FLOAT_EQ(runs[k + 3].top, def_high);
}

// A scarecrow leaps onto the first resting crow; every crow still on the
// landing tile vanishes with it (no kill), and one fused enemy per crow is
// made at the end of that frame, at the tile, with the scarecrow's levels.
// The scarecrow vanishes once per crow; its gauge was let go at the first,
// so the gauges of the enemies made after it stay open.
TEST(CommonEnemyKakashi, TwoRestingCrowsFuseIntoTwoEnemies) {
  kind_test::AreaBattle b(10104);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(3, -4);
  // Two crows that land at their first move start, on one Ground tile.
  std::vector<CommonEnemyKarasu*> crows;
  for (int i = 0; i < 2; ++i) {
    auto* c = b.Spawn<CommonEnemyKarasu>(kCrow, -2, 4, 4);
    ASSERT_NE(c, nullptr);
    c->rest_move_num = 0;
    crows.push_back(c);
  }
  ASSERT_TRUE(b.world->RunUntil([&] { return crows[0]->IsRest() && crows[1]->IsRest(); }, 120));
  auto* s = b.Spawn<CommonEnemyKakashi>(kScarecrow, 0, 4, 5, 6, 7);
  ASSERT_NE(s, nullptr);
  s->jump_move_num = 0;  // leaps at its first move start
  engine::Ref<CommonEnemyKakashi> scarecrow(s);
  ASSERT_TRUE(b.world->RunUntil([&] { return s->IsJump(); }, 120));
  EXPECT_EQ(s->TargetPos().x, -100.0f);
  EXPECT_EQ(s->TargetPos().y, 200.0f);
  EXPECT_EQ(s->tileX, -2);
  EXPECT_EQ(s->tileY, 4);
  auto* registry = game::BattleEnemyManager::Instance(*b.world);
  ASSERT_TRUE(b.world->RunUntil([&] { return !scarecrow || s->state == EState::END; }, 200));
  EXPECT_TRUE(crows[0]->state == EState::END && crows[1]->state == EState::END);
  b.world->RunFrames(2);
  std::vector<game::EnemyObject*> fused;
  for (const auto& ref : registry->EnemyList())
    if (ref.Get() != nullptr && ref->mst_id == kFused) fused.push_back(ref.Get());
  ASSERT_EQ(fused.size(), 2u);
  for (game::EnemyObject* f : fused) {
    EXPECT_EQ(f->tileX, -2);
    EXPECT_EQ(f->tileY, 4);
    EXPECT_EQ(f->level_vital, 5);
    EXPECT_EQ(f->level_attack, 6);
    EXPECT_EQ(f->level_defense, 7);
    ASSERT_NE(f->HPGauge(), nullptr);
    EXPECT_EQ(f->HPGauge()->state(), game::EnemyLifeGaugeBase::State::Active);
  }
  EXPECT_FALSE(scarecrow) << "removed after its END";
  EXPECT_EQ(registry->EnemyDeadCountList().size(), 0u) << "no kill";
}

// With no resting crow and no free Ground tile in reach (its reach cut to
// its own tile, where the familiar keeps standing), a scarecrow whose leap
// is due walks on and tries again at every move start; the first move start
// with a place leaps.
TEST(CommonEnemyKakashi, WithNoPlaceItWalksOnAndRetriesAtEveryMoveStart) {
  kind_test::AreaBattle b(10104);
  ASSERT_TRUE(b.Ready());
  auto* s = b.Spawn<CommonEnemyKakashi>(kScarecrow, 0, 4, 4);
  ASSERT_NE(s, nullptr);
  s->movable_distance = 0;
  int tiles = 0;
  for (int i = 0; i < 3000 && tiles < 9; ++i) {
    b.FamiliarAt(s->tileX, s->tileY);
    const int tx = s->tileX, ty = s->tileY;
    b.world->RunFixedSteps(1);
    if (s->tileX != tx || s->tileY != ty) ++tiles;
    ASSERT_FALSE(s->IsJump()) << "step " << i;
  }
  EXPECT_EQ(tiles, 9);
  EXPECT_EQ(s->JumpMoveCount(), 9) << "the count stays past the due leap";
  b.FamiliarAt(3, -4);
  ASSERT_TRUE(b.world->RunUntil([&] { return s->IsJump(); }, 200));
  EXPECT_EQ(s->GetJumpState(), Jump::JumpBefore);
  EXPECT_EQ(s->TargetPos().x, s->tileX * 50.0f);
  EXPECT_EQ(s->TargetPos().y, s->tileY * 50.0f);
}

}  // namespace
