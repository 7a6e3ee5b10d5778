#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/SpriteRenderer.h"
#include "game/enemies/CommonEnemyGhostArmor.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemyGhostArmor;
using Tp = game::CommonEnemyGhostArmor::TransparentState;

namespace {

constexpr int kGhostArmor = 3040;

// The ghost armor of area 10501's timed row, made from its pooled template.
class CommonEnemyGhostArmorTest : public ::testing::Test {
 protected:
  CommonEnemyGhostArmor* Armor() {
    if (!b.Ready()) return nullptr;
    b.FamiliarAt(-4, -5);
    auto* e = b.Spawn<CommonEnemyGhostArmor>(kGhostArmor, -2, 4, 15);
    if (e == nullptr || !kind_test::UntilControlable(b, e)) return nullptr;
    return e;
  }
  static float Fade(const CommonEnemyGhostArmor* e) {
    return e->sprite.Get()->material.GetFloat(CommonEnemyGhostArmor::kFadeProperty, -1);
  }
  // One step of the walker's move work (a lunge step does no move work).
  void MoveStep(CommonEnemyGhostArmor* e) {
    for (int i = 0; i < 100; ++i) {
      const auto s = e->GetState();
      b.world->RunFixedSteps(1);
      if (s == game::CommonEnemy::State::MOVE || s == game::CommonEnemy::State::MOVE_START) return;
    }
    ADD_FAILURE() << "no move work in 100 steps";
  }
  kind_test::AreaBattle b{10501};
};

// After the stun it is invulnerable and fades out by its curve over 30
// steps, walks 6 tiles unseen, fades back in over 30 steps and shows its
// default material again, hittable.
TEST_F(CommonEnemyGhostArmorTest, AfterAStunItFadesWalksSixTilesUnseenAndComesBack) {
  CommonEnemyGhostArmor* e = Armor();
  ASSERT_NE(e, nullptr);
  engine::SpriteRenderer* sprite = e->sprite.Get();
  ASSERT_NE(sprite, nullptr);
  kind_test::StunByHit(b, e);
  EXPECT_FALSE(e->IsMuteki()) << "hittable while stunned";
  kind_test::UntilStunEnds(b, e);
  EXPECT_TRUE(e->IsMuteki());
  EXPECT_EQ(e->GetTpState(), Tp::Vanish);
  EXPECT_EQ(sprite->material.shader, "Sprites/Distortion");
  EXPECT_EQ(Fade(e), 0.0f);

  for (int i = 0; i < 30; ++i) {
    MoveStep(e);
    EXPECT_FLOAT_EQ(Fade(e), e->transparent_curve.Evaluate(static_cast<float>(i) / 30.0f)) << "step " << i;
  }
  EXPECT_EQ(e->GetTpState(), Tp::Transparent);
  EXPECT_GT(Fade(e), 0.9f);

  int tiles = 0;
  for (int i = 0; i < 2000 && e->GetTpState() == Tp::Transparent; ++i) {
    const int tx = e->tileX, ty = e->tileY;
    b.world->RunFixedSteps(1);
    if (tx != e->tileX || ty != e->tileY) ++tiles;
    EXPECT_TRUE(e->IsMuteki());
  }
  EXPECT_EQ(tiles, 6);
  ASSERT_EQ(e->GetTpState(), Tp::Appear);

  for (int i = 0; i < 30; ++i) {
    MoveStep(e);
    if (i < 29)
      EXPECT_FLOAT_EQ(Fade(e), 1.0f - e->transparent_curve.Evaluate(static_cast<float>(i) / 30.0f))
          << "step " << i;
    EXPECT_EQ(e->IsMuteki(), i < 29);
  }
  EXPECT_EQ(e->GetTpState(), Tp::None);
  EXPECT_EQ(sprite->material.shader, "Sprites/Default");
  EXPECT_EQ(e->DistortionMaterial().GetFloat(CommonEnemyGhostArmor::kFadeProperty), 0.0f);
}

// A tint that starts and ends during the fade leaves the fading material on
// the sprite; a stun while unseen starts the fade again from fully visible.
TEST_F(CommonEnemyGhostArmorTest, TintsWaitForTheFadeAndAStunUnseenRestartsIt) {
  CommonEnemyGhostArmor* e = Armor();
  ASSERT_NE(e, nullptr);
  kind_test::StunByHit(b, e);
  kind_test::UntilStunEnds(b, e);
  for (int i = 0; i < 10; ++i) MoveStep(e);
  const float fade = Fade(e);
  e->StartBadStatusPoison();
  EXPECT_EQ(e->sprite.Get()->material.shader, "Sprites/Distortion");
  e->EndBadStatusPoison();
  EXPECT_EQ(e->sprite.Get()->material.shader, "Sprites/Distortion");
  EXPECT_EQ(Fade(e), fade);

  for (int i = 0; i < 100 && e->GetTpState() != Tp::Transparent; ++i) MoveStep(e);
  ASSERT_EQ(e->GetTpState(), Tp::Transparent);
  MoveStep(e);
  e->Stun();  // no hit reaches it now
  kind_test::UntilStunEnds(b, e);
  EXPECT_EQ(e->GetTpState(), Tp::Vanish);
  EXPECT_EQ(Fade(e), 0.0f);
  EXPECT_EQ(e->TransparentFrameCnt(), 0);
  EXPECT_EQ(e->TransMoveCnt(), 0);
  EXPECT_TRUE(e->IsMuteki());
}

// Without its sprite it warns once and fades nothing, yet turns invulnerable after a stun.
TEST_F(CommonEnemyGhostArmorTest, WithoutItsSpriteItWarnsOnceAndStillHides) {
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-4, -5);
  auto* e = b.Spawn<CommonEnemyGhostArmor>(kGhostArmor, -2, 4, 15);
  ASSERT_NE(e, nullptr);
  engine::SpriteRenderer* body = e->sprite.Get();
  ASSERT_NE(body, nullptr);
  e->sprite.Reset();
  ASSERT_TRUE(kind_test::UntilControlable(b, e));
  kind_test::StunByHit(b, e);
  kind_test::UntilStunEnds(b, e);
  EXPECT_TRUE(e->IsMuteki());
  b.world->RunFixedSteps(40);
  EXPECT_NE(body->material.shader, "Sprites/Distortion");
  EXPECT_FALSE(body->material.HasFloat(CommonEnemyGhostArmor::kFadeProperty));
  EXPECT_EQ(kind_test::LogLines(b, "fades nothing"), 1);
}

}  // namespace
