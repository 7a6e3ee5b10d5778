#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/CommonEnemyFlower.h"
#include "tests/support/game/AreaBattle.h"

using game::CommonEnemyFlower;
using Action = game::CommonEnemyFlower::ActionState;
using Pollen = game::CommonEnemyFlower::PollenAttackState;

namespace {

constexpr int kFlower = 1060;

// The pollen flower of area 10102's timed row, made from its pooled
// template, with the test choosing its actions.
class CommonEnemyFlowerTest : public ::testing::Test {
 protected:
  CommonEnemyFlower* Flower(int no) {
    CommonEnemyFlower* e = b.Spawn<CommonEnemyFlower>(kFlower, 2, 4, 2);
    if (e == nullptr) return nullptr;
    b.world->RunUntil([&] { return e->state == game::EnemyObject::EnemyObjectState::CONTROLABLE; }, 60);
    Choose(e, no);
    return e;
  }
  static void Choose(CommonEnemyFlower* e, int no) {
    game::MstEnemyAction a;
    a.actionNo = no;
    e->AfterLot(&a);
  }
  // The volleys of one attack's shooting: the count each was queued on and
  // the headings of each volley's bullets.
  struct Volley {
    int count;
    std::vector<float> degrees;
  };
  std::vector<Volley> Shoot(CommonEnemyFlower* e, int bullet_id) {
    std::vector<Volley> volleys;
    std::vector<int> counts;
    for (int i = 0; i < 2000 && e->GetPollenAttackState() != Pollen::After; ++i) {
      const Pollen state = e->GetPollenAttackState();
      const int count = e->ActionCnt();
      b.world->RunFixedSteps(1);
      Collect(volleys, bullet_id);
      if (state == Pollen::Shoot && b.Queued() > 0) volleys.push_back({count, {}});
    }
    b.world->RunFixedSteps(1);
    Collect(volleys, bullet_id);
    return volleys;
  }
  void Collect(std::vector<Volley>& volleys, int bullet_id) {
    const auto made = b.NewBullets(bullet_id);
    if (made.empty() || volleys.empty()) return;
    for (game::CommonBullet* bullet : made) volleys.back().degrees.push_back(bullet->Degree());
  }
  kind_test::AreaBattle b{10102};
};

// 8Way_4Time: volleys on counts 0, 6, 12, 18 of eight bullets 45 degrees apart.
TEST_F(CommonEnemyFlowerTest, EightWayFourTimesFiresOnItsCounts) {
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-3, -3);
  CommonEnemyFlower* e = Flower(3);
  ASSERT_NE(e, nullptr);
  const auto volleys = Shoot(e, e->bullet_id_pollen_8way_4time);
  ASSERT_EQ(volleys.size(), 4u);
  const std::vector<float> star = {0, 45, 90, 135, 180, 225, 270, 315};
  for (std::size_t k = 0; k < volleys.size(); ++k) {
    EXPECT_EQ(volleys[k].count, static_cast<int>(k) * 6);
    EXPECT_EQ(volleys[k].degrees, star) << "volley " << k;
  }
}

// 4x3Time: three sets of 44 steps, each turned 30 degrees on, whose volleys
// keep to the 6-step grid of the whole count (a set's first volley falls on
// the first multiple of 6 in it); Curve: 40 volleys, each turned 6 degrees on.
TEST_F(CommonEnemyFlowerTest, TheSetsAndTheCurveTurnTheirStars) {
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-3, -3);
  CommonEnemyFlower* sets = Flower(5);
  ASSERT_NE(sets, nullptr);
  const auto set_volleys = Shoot(sets, sets->bullet_id_pollen_8way_4x3time);
  ASSERT_EQ(set_volleys.size(), 12u);
  const std::vector<int> counts = {0, 6, 12, 18, 48, 54, 60, 66, 90, 96, 102, 108};
  for (std::size_t k = 0; k < counts.size(); ++k) {
    EXPECT_EQ(set_volleys[k].count, counts[k]) << "volley " << k;
    ASSERT_EQ(set_volleys[k].degrees.size(), 8u) << "volley " << k;
    EXPECT_EQ(set_volleys[k].degrees.front(), 45.0f + 30.0f * static_cast<float>(k / 4)) << "volley " << k;
  }
  sets->Vanish();

  CommonEnemyFlower* curve = Flower(8);
  const auto curve_volleys = Shoot(curve, curve->bullet_id_pollen_curve);
  ASSERT_EQ(curve_volleys.size(), 40u);
  for (std::size_t k = 0; k < curve_volleys.size(); ++k) {
    ASSERT_FALSE(curve_volleys[k].degrees.empty());
    EXPECT_EQ(curve_volleys[k].degrees.front(), 6.0f * static_cast<float>(k)) << "volley " << k;
  }
}

// An attack drawn beside the familiar waits, walking, until the familiar is
// two tiles off; then the charge begins.
TEST_F(CommonEnemyFlowerTest, AnAttackBesideTheFamiliarWalksUntilItIsTwoTilesOff) {
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(2, 3);
  CommonEnemyFlower* e = Flower(3);
  ASSERT_NE(e, nullptr);
  bool walked = false;
  for (int i = 0; i < 60; ++i) {
    b.FamiliarAt(e->tileX, e->tileY - 1);  // the familiar keeps beside it
    b.world->RunFixedSteps(1);
    EXPECT_EQ(e->GetPollenAttackState(), Pollen::None);
    walked = walked || e->GetState() == game::CommonEnemy::State::MOVE;
  }
  EXPECT_TRUE(walked);
  b.FamiliarAt(e->tileX + 2, e->tileY);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(e->GetPollenAttackState(), Pollen::Wait) << "the charge begins";
}

// Tiles walked during an attack count too: a walk drawn with its count
// already past its limit ends at the next tile.
TEST_F(CommonEnemyFlowerTest, AWalkWithItsCountPastTheLimitEndsAtTheNextTile) {
  ASSERT_TRUE(b.Ready());
  CommonEnemyFlower* e = Flower(3);
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 3000 && e->MoveCount() < 4; ++i) {
    b.FamiliarAt(e->tileX, e->tileY);  // beside it: the attack waits and it walks
    b.world->RunFixedSteps(1);
  }
  ASSERT_GE(e->MoveCount(), 4);
  b.FamiliarAt(-3, -3);
  Choose(e, 2);  // Move2: three tiles
  ASSERT_EQ(e->GetActionState(), Action::Move2);
  int tiles = 0;
  for (int i = 0; i < 300 && e->GetActionState() == Action::Move2; ++i) {
    const int tx = e->tileX, ty = e->tileY;
    b.world->RunFixedSteps(1);
    if (e->tileX != tx || e->tileY != ty) ++tiles;
  }
  EXPECT_EQ(tiles, 1);
  EXPECT_EQ(e->MoveCount(), 0);
}

// No familiar on the field: every draw ends at once and the flower stands.
TEST_F(CommonEnemyFlowerTest, WithoutAFamiliarItStandsIdle) {
  ASSERT_TRUE(b.Ready());
  b.world->DestroyNow(&b.familiar->object());
  CommonEnemyFlower* e = Flower(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetActionState(), Action::None);
  const float x = e->x, y = e->y;
  b.world->RunFixedSteps(300);
  EXPECT_EQ(e->GetActionState(), Action::None);
  EXPECT_EQ(e->x, x);
  EXPECT_EQ(e->y, y);
  EXPECT_EQ(b.Queued(), 0);
}

}  // namespace
