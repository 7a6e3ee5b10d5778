#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/SpriteRenderer.h"
#include "game/battle/bullets/CommonBullet.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using game::CommonBullet;
using nlohmann::json;

namespace {

// A shipped bullet template, its attack row and the bullet system.
class CommonBulletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SetTable("MstAttack", json::array({AttackRow(1000, {{"residualFrame", 3}})}));
    w.AddBulletSystem({});
    auto tmpl = w->resources().LoadTemplate("Prefabs/Bullet/Bullet001000");
    ASSERT_NE(tmpl, nullptr);
    ASSERT_TRUE(w.factory->AddTemplate(1000, tmpl));
  }
  CommonBullet* Create(float x, float y) {
    return static_cast<CommonBullet*>(w.factory->Create(1000, x, y, 0, nullptr, nullptr, 0));
  }

  BattleWorld w;
};

TEST_F(CommonBulletTest, MovesAlongItsHeadingFromTheSecondStepUntilItsResidualFrames) {
  CommonBullet* b = Create(10, 20);
  ASSERT_NE(b, nullptr);
  // A creator's own values come after Create; the template's are overwritten by a start.
  b->SetFirstSpeed(2.0f);
  b->SetFirstDegree(90.0f);
  b->SetMultipleSpeed(1.5f);
  w->RunFixedSteps(1);  // INIT -> live, not moved yet
  EXPECT_EQ(b->state, game::BulletObject::BulletObjectState::CONTROLABLE);
  EXPECT_FLOAT_EQ(b->y, 20);
  const float expected_y[] = {22, 25, 29.5f};  // speed 2, 3, 4.5
  for (float y : expected_y) {
    w->RunFixedSteps(1);
    EXPECT_NEAR(b->x, 10, 1e-4);
    EXPECT_FLOAT_EQ(b->y, y);
  }
  EXPECT_EQ(b->frameCount, 3);
  w->RunFixedSteps(1);  // residualFrame 3 reached
  EXPECT_EQ(b->state, game::BulletObject::BulletObjectState::END);
  EXPECT_FLOAT_EQ(b->y, 29.5f);
}

TEST_F(CommonBulletTest, PicturesSortByHeightEveryFrame) {
  CommonBullet* b = Create(0, 12.34f);
  auto* picture = b->object().GetComponentInChildren<engine::SpriteRenderer>(true);
  ASSERT_NE(picture, nullptr);
  w->RunFrames(1);
  EXPECT_EQ(picture->sorting_order, -246);  // truncate(12.34 x -20): lower bullets draw in front
  b->y = -3.0f;
  w->RunFrames(1);
  EXPECT_EQ(picture->sorting_order, 60);
}

}  // namespace
