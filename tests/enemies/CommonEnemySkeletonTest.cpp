#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/enemies/CommonEnemySkeleton.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemySkeleton;
using Throw = game::CommonEnemyThrower::ThrowState;
using Dir = game::EnemyDirection;

namespace {

constexpr int kSkeleton = 5030;

// The wind-up clip by direction (the throw's is 4 on).
int WindUpClip(Dir d) { return d == Dir::UP ? 1 : d == Dir::DOWN ? 0 : d == Dir::LEFT ? 2 : 3; }

// The skeleton of area 10102's timed row, made from its pooled template.
class CommonEnemySkeletonTest : public ::testing::Test {
 protected:
  CommonEnemySkeleton* Skeleton() {
    if (!b.Ready()) return nullptr;
    FamiliarStandsAt(-4, -5);
    auto* e = b.Spawn<CommonEnemySkeleton>(kSkeleton, 2, 4, 2);
    if (e == nullptr || !kind_test::UntilControlable(b, e)) return nullptr;
    return e;
  }
  // The familiar on a tile, its ground node there too.
  void FamiliarStandsAt(int tx, int ty) {
    b.FamiliarAt(tx, ty);
    b.familiar->x = static_cast<float>(tx) * 50.0f;
    b.familiar->y = static_cast<float>(ty) * 50.0f;
    b.familiar->global_position.Get()->SetLocalPosition({b.familiar->x, b.familiar->y, 0});
  }
  // Steps until the throw state is `to`; the steps taken.
  int StepsUntil(CommonEnemySkeleton* e, Throw to) {
    int steps = 0;
    for (; steps < 3000 && e->GetThrowState() != to; ++steps) b.world->RunFixedSteps(1);
    return steps;
  }
  // Tiles walked until the throw state leaves None.
  int TilesUntilThrow(CommonEnemySkeleton* e) {
    int tiles = 0;
    for (int i = 0; i < 3000 && e->GetThrowState() == Throw::None; ++i) {
      const int tx = e->tileX, ty = e->tileY;
      b.world->RunFixedSteps(1);
      if (tx != e->tileX || ty != e->tileY) ++tiles;
    }
    return tiles;
  }
  kind_test::AreaBattle b{10102};
};

// Six tiles, a wind-up of 30 steps facing the familiar, the throw (sound
// 1008), 60 steps, and it walks on. The bone is made a step after the throw
// and flies at 2 toward where the familiar stands then, its picture turning
// 2 degrees a step.
TEST_F(CommonEnemySkeletonTest, ItWindsUpThrowsABoneAtTheFamiliarAndWalksOn) {
  CommonEnemySkeleton* e = Skeleton();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(TilesUntilThrow(e), 6);
  ASSERT_EQ(e->GetThrowState(), Throw::Prepare);
  EXPECT_EQ(e->TargetTsukaima(), b.familiar);
  EXPECT_EQ(kind_test::OtherClip(e), WindUpClip(e->GetDirectionToTsukaima()))
      << "the wind-up faces the familiar";
  EXPECT_FALSE(kind_test::Sounded(b, CommonEnemySkeleton::kSoundThrow));
  b.NewBullets(CommonEnemySkeleton::kAttackBone);
  EXPECT_EQ(StepsUntil(e, Throw::Throw), 31);
  EXPECT_TRUE(kind_test::Sounded(b, CommonEnemySkeleton::kSoundThrow));
  EXPECT_EQ(kind_test::OtherClip(e), WindUpClip(e->GetDirectionToTsukaima()) + 4);
  const engine::Vec3 from = e->GetPosition();

  FamiliarStandsAt(4, -2);  // it moves before the bone is made
  b.world->RunFixedSteps(1);
  const auto bones = b.NewBullets(CommonEnemySkeleton::kAttackBone);
  ASSERT_EQ(bones.size(), 1u);
  const engine::Vec3 to = b.familiar->GetPosition();
  EXPECT_NEAR(bones[0]->Degree(), std::atan2(to.y - from.y, to.x - from.x) * 57.29578f, 1e-3);
  EXPECT_FLOAT_EQ(bones[0]->Speed(), 2.0f);
  b.world->RunFixedSteps(1);
  const float rot = bones[0]->rot;
  b.world->RunFixedSteps(1);
  EXPECT_FLOAT_EQ(bones[0]->rot - rot, 2.0f);

  EXPECT_EQ(StepsUntil(e, Throw::None), 58) << "61 steps of the throw, three of them above";
  EXPECT_EQ(e->MoveCount(), 0);
}

// A familiar within one tile on both axes drops the throw: the skeleton
// walks six more tiles before it tries again.
TEST_F(CommonEnemySkeletonTest, AFamiliarBesideItDropsTheThrow) {
  CommonEnemySkeleton* e = Skeleton();
  ASSERT_NE(e, nullptr);
  for (int i = 0; i < 3000 && e->MoveCount() < e->move_to_throw; ++i) b.world->RunFixedSteps(1);
  ASSERT_EQ(e->MoveCount(), 6);
  FamiliarStandsAt(e->tileX + 1, e->tileY - 1);
  b.world->RunFixedSteps(1);
  EXPECT_EQ(e->GetThrowState(), Throw::None);
  EXPECT_EQ(e->MoveCount(), 0);
  FamiliarStandsAt(-4, -5);
  EXPECT_EQ(TilesUntilThrow(e), 6);
  EXPECT_EQ(e->GetThrowState(), Throw::Prepare);
}

// A thrower stunned between the throw and the making of its bone leaves the
// bone its template's course.
TEST_F(CommonEnemySkeletonTest, AStunBeforeTheBoneIsMadeLeavesItsTemplateCourse) {
  CommonEnemySkeleton* e = Skeleton();
  ASSERT_NE(e, nullptr);
  StepsUntil(e, Throw::Throw);
  ASSERT_EQ(e->GetThrowState(), Throw::Throw);
  b.NewBullets(CommonEnemySkeleton::kAttackBone);
  e->Stun();
  b.world->RunFixedSteps(1);
  const auto bones = b.NewBullets(CommonEnemySkeleton::kAttackBone);
  ASSERT_EQ(bones.size(), 1u);
  EXPECT_EQ(bones[0]->Degree(), 0.0f) << "the template's course";
  EXPECT_FLOAT_EQ(bones[0]->Speed(), 3.0f) << "the template's speed";
  EXPECT_EQ(bones[0]->AddRotate(), 0.0f);
}

// The direction to the familiar: its column first, then its row.
TEST_F(CommonEnemySkeletonTest, TheDirectionToTheFamiliarTakesItsColumnFirst) {
  CommonEnemySkeleton* e = Skeleton();
  ASSERT_NE(e, nullptr);
  StepsUntil(e, Throw::Prepare);
  ASSERT_EQ(e->TargetTsukaima(), b.familiar);
  struct Case {
    int dx, dy;
    Dir dir;
  };
  for (const Case& c : {Case{-3, 0, Dir::LEFT}, Case{-1, 4, Dir::LEFT}, Case{2, -5, Dir::RIGHT},
                        Case{0, -3, Dir::DOWN}, Case{0, 2, Dir::UP}, Case{0, 0, Dir::NONE}}) {
    b.FamiliarAt(e->tileX + c.dx, e->tileY + c.dy);
    EXPECT_EQ(e->GetDirectionToTsukaima(), c.dir) << c.dx << ", " << c.dy;
  }
}

}  // namespace
