#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "game/battle/bullets/PlayerArrowBullet.h"
#include "game/battle/bullets/PlayerSwordBullet.h"
#include "game/battle/bullets/ShieldBullet.h"
#include "game/battle/controls/PlayerBulletControl.h"
#include "tests/battle/BattleTestWorld.h"

using battle_test::AttackRow;
using battle_test::BattleWorld;
using battle_test::TestFighter;
using game::BulletObject;
using game::PlayerArrowBullet;
using game::ShieldBullet;
using nlohmann::json;
using ArrowState = PlayerArrowBullet::ArrowState;
using BulletState = BulletObject::BulletObjectState;

namespace {

// The shipped templates of the player's attacks on a bare bullet system.
class PlayerBulletKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    json rows = json::array();
    for (int id : kIds) rows.push_back(AttackRow(id));
    w.SetTable("MstAttack", rows);
    w.AddBulletSystem({});
    for (int id : kIds) {
      const std::string name = "Prefabs/Bullet/Bullet00" + std::to_string(id);
      auto tmpl = w->resources().LoadTemplate(name);
      ASSERT_NE(tmpl, nullptr) << name;
      ASSERT_TRUE(w.factory->AddTemplate(id, tmpl)) << name;
    }
  }
  BulletObject* Create(int id, float x, float y, game::BattleCharObject* author = nullptr) {
    return w.factory->Create(id, x, y, 0, author, nullptr, 0);
  }
  PlayerArrowBullet* Arrow(float x, float y) { return dynamic_cast<PlayerArrowBullet*>(Create(2000, x, y)); }

  static constexpr int kIds[] = {1000, 1001, 2000, 2001, 3000, 3001};
  BattleWorld w;
};

TEST_F(PlayerBulletKinds, ShippedTemplatesAreTheKindsTheControlsAskFor) {
  struct Case {
    int id;
    bool sword, arrow, shield;
  };
  auto* familiar = w.Add<TestFighter>("familiar");
  for (const Case c :
       {Case{1000, true, false, false}, Case{1001, true, false, false}, Case{2000, false, true, false},
        Case{2001, false, true, false}, Case{3000, false, false, true}, Case{3001, false, false, true}}) {
    BulletObject* b = Create(c.id, 0, 0, familiar);
    ASSERT_NE(b, nullptr) << c.id;
    EXPECT_EQ(dynamic_cast<game::PlayerSwordBullet*>(b) != nullptr, c.sword) << c.id;
    EXPECT_EQ(dynamic_cast<game::ArrowBulletControl*>(b) != nullptr, c.arrow) << c.id;
    EXPECT_EQ(dynamic_cast<game::ShieldBulletControl*>(b) != nullptr, c.shield) << c.id;
    if (auto* arrow = dynamic_cast<PlayerArrowBullet*>(b)) {
      EXPECT_EQ(arrow->stop_frame, 10) << c.id;
      EXPECT_EQ(arrow->destination_frame, 40) << c.id;
      EXPECT_EQ(arrow->scale_frame, 8) << c.id;
      EXPECT_FLOAT_EQ(arrow->position_curve.Evaluate(1), 1.0f) << c.id;
    }
  }
  EXPECT_EQ(w.w.log.Errors(), 0);
}

// ---- Arrow ----------------------------------------------------------------------

TEST_F(PlayerBulletKinds, ArrowWaitsFliesStopsAndShrinksHittingOnlyInFlight) {
  PlayerArrowBullet* b = Arrow(0, 100);
  ASSERT_NE(b, nullptr);
  b->destination_frame = 4;
  b->scale_frame = 2;
  b->stop_frame = 1;
  b->position_curve = engine::Curve::Linear(0, 0, 1, 1);
  b->damage_curve = engine::Curve::Linear(0, 1, 1, 0.5f);
  b->Set(40, 20, 30, 1, 2);  // stop 1 + 1 steps, wait 2 steps
  EXPECT_FLOAT_EQ(b->rot, 30);
  EXPECT_EQ(b->StopFrameTotal(), 2);
  struct Step {
    ArrowState arrow;
    BulletState state;
    float x, y, damage_ratio, scale;
  };
  const std::vector<Step> steps = {
      {ArrowState::WAIT, BulletState::APPEAR, 0, 100, 1, 1},
      {ArrowState::WAIT, BulletState::APPEAR, 0, 100, 1, 1},
      {ArrowState::MOVE, BulletState::CONTROLABLE, 0, 100, 1, 1},  // leaves where it was made
      {ArrowState::MOVE, BulletState::CONTROLABLE, 0, 100, 1, 1},
      {ArrowState::MOVE, BulletState::CONTROLABLE, 10, 80, 0.875f, 1},
      {ArrowState::MOVE, BulletState::CONTROLABLE, 20, 60, 0.75f, 1},
      {ArrowState::MOVE, BulletState::CONTROLABLE, 30, 40, 0.625f, 1},
      {ArrowState::STOP, BulletState::CONTROLABLE, 40, 20, 0.625f, 1},  // exactly at the aim point
      {ArrowState::STOP, BulletState::CONTROLABLE, 40, 20, 0.625f, 1},
      {ArrowState::STOP, BulletState::CONTROLABLE, 40, 20, 0.625f, 1},
      {ArrowState::SCALE, BulletState::CONTROLABLE, 40, 20, 0.625f, 1},
      {ArrowState::SCALE, BulletState::CONTROLABLE, 40, 20, 0.625f, 1},
      {ArrowState::SCALE, BulletState::CONTROLABLE, 40, 20, 0.625f, 0.5f},
      {ArrowState::NONE, BulletState::END, 40, 20, 0.625f, 0},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    w->RunFixedSteps(1);
    EXPECT_EQ(b->GetArrowState(), s.arrow) << "step " << i + 1;
    EXPECT_EQ(b->state, s.state) << "step " << i + 1;
    EXPECT_NEAR(b->x, s.x, 1e-4) << "step " << i + 1;
    EXPECT_NEAR(b->y, s.y, 1e-4) << "step " << i + 1;
    EXPECT_NEAR(b->damage_ratio, s.damage_ratio, 1e-5) << "step " << i + 1;
    EXPECT_NEAR(b->GetScale().x, s.scale, 1e-5) << "step " << i + 1;
    EXPECT_EQ(b->IsHit(b->x, b->y, 1), s.arrow == ArrowState::MOVE) << "step " << i + 1;
  }
  w->RunFixedSteps(1);
  EXPECT_EQ(b->state, BulletState::NONE);  // back with the factory
  EXPECT_EQ(w.factory->RecycleObjects(2000).size(), 1u);
}

// A flight or a shrinking of no steps ends at once instead of dividing by zero.
TEST_F(PlayerBulletKinds, ArrowWithZeroFlightOrShrinkFramesEndsAtOnce) {
  struct Case {
    int destination_frame, scale_frame, steps_to_end;
  };
  for (const Case c : {Case{0, 0, 4}, Case{0, 2, 6}, Case{3, 0, 7}}) {
    PlayerArrowBullet* b = Arrow(-50, 0);
    ASSERT_NE(b, nullptr);
    b->destination_frame = c.destination_frame;
    b->scale_frame = c.scale_frame;
    b->stop_frame = 0;
    b->Set(50, 10, 0, 0, 0);
    w->RunFixedSteps(c.steps_to_end - 1);
    EXPECT_NE(b->state, BulletState::END) << c.destination_frame << " " << c.scale_frame;
    w->RunFixedSteps(1);
    EXPECT_EQ(b->state, BulletState::END) << c.destination_frame << " " << c.scale_frame;
    EXPECT_FLOAT_EQ(b->x, 50);
    EXPECT_FLOAT_EQ(b->y, 10);
    EXPECT_TRUE(std::isfinite(b->GetScale().x));
    EXPECT_FLOAT_EQ(b->GetScale().x, 0);
    w->RunFixedSteps(1);
  }
}

TEST_F(PlayerBulletKinds, ArrowHoldsStillOutsideControlable) {
  PlayerArrowBullet* b = Arrow(0, 0);
  b->Set(100, 0, 0, 0, 0);
  w->RunFixedSteps(3);  // moving
  const float x = b->x;
  w.SetState(game::BattleState::STATE::PAUSE);
  w->RunFixedSteps(10);
  EXPECT_EQ(b->x, x);
  EXPECT_EQ(b->GetArrowState(), ArrowState::MOVE);
  w.SetState(game::BattleState::STATE::CONTROLABLE);
  w->RunFixedSteps(1);
  EXPECT_GT(b->x, x);
}

// ---- Shield ---------------------------------------------------------------------

TEST_F(PlayerBulletKinds, ShieldIsItsAuthorsShieldAboveItUntilTheStepAfterEndShield) {
  auto* familiar = w.Add<TestFighter>("familiar");
  familiar->x = 10;
  familiar->y = 20;
  auto* b = dynamic_cast<ShieldBullet*>(Create(3000, 10, 20, familiar));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(familiar->shield.Get(), b);
  EXPECT_EQ(b->GetShieldState(), ShieldBullet::ShieldState::Active);
  w->RunFixedSteps(1);
  EXPECT_EQ(b->state, BulletState::CONTROLABLE);
  EXPECT_FLOAT_EQ(b->y, 45);
  familiar->x = -30;
  familiar->y = 0;
  w->RunFixedSteps(1);
  EXPECT_FLOAT_EQ(b->x, -30);
  EXPECT_FLOAT_EQ(b->y, 25);
  EXPECT_FALSE(b->IsHit(b->x, b->y, 100));  // it never hits

  b->EndShield();
  EXPECT_EQ(familiar->shield.Get(), b);  // gone at the next step
  w->RunFixedSteps(1);
  EXPECT_EQ(familiar->shield.Get(), nullptr);
  EXPECT_EQ(b->state, BulletState::END);
  EXPECT_EQ(b->GetShieldState(), ShieldBullet::ShieldState::None);
  w->RunFixedSteps(1);
  EXPECT_EQ(b->state, BulletState::NONE);
}

TEST_F(PlayerBulletKinds, EndingShieldLeavesAShieldRaisedSinceRegistered) {
  auto* familiar = w.Add<TestFighter>("familiar");
  auto* first = dynamic_cast<ShieldBullet*>(Create(3000, 0, 0, familiar));
  w->RunFixedSteps(1);
  first->EndShield();
  auto* second = dynamic_cast<ShieldBullet*>(Create(3001, 0, 0, familiar));
  ASSERT_NE(second, nullptr);
  w->RunFixedSteps(1);
  EXPECT_EQ(first->state, BulletState::END);
  EXPECT_EQ(familiar->shield.Get(), second);
}

TEST_F(PlayerBulletKinds, ShieldWithoutAnAuthorIsLogged) {
  BulletObject* b = Create(3000, 5, 5);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(w.w.log.Contains(engine::LogLevel::Error, "raised without an author"));
  w->RunFixedSteps(2);
  EXPECT_FLOAT_EQ(b->x, 5);
}

TEST_F(PlayerBulletKinds, SwordHitOutsideABattleOnlyPierces) {
  BulletObject* b = Create(1000, 0, 0);
  b->Pierce();
  EXPECT_EQ(b->pierceCount, 1);
  EXPECT_EQ(w.w.log.Errors(), 0);
}

}  // namespace
