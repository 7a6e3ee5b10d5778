#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/input/Input.h"
#include "game/battle/bullets/PlayerArrowBullet.h"
#include "game/battle/bullets/PlayerSwordBullet.h"
#include "game/battle/bullets/ShieldBullet.h"
#include "game/battle/controls/BattleMagicArrowController.h"
#include "game/battle/controls/BattleMagicShieldController.h"
#include "game/battle/controls/PlayerBulletControl.h"
#include "game/data/SaveRecords.h"
#include "tests/battle/BattleTestWorld.h"
#include "tests/battle/familiar/FamiliarBattleFixture.h"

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

// ---- In the demo battle, with the real controls ------------------------------------

class PlayerBulletKindsInBattle : public familiar_test::FamiliarBattle {
 protected:
  engine::Input& input() { return engine::Input::Of(*world); }
  game::BattleMagicArrowController* arrows() { return player()->ArrowController(); }
  game::BattleMagicShieldController* shield() { return player()->ShieldController(); }
  std::vector<PlayerArrowBullet*> Arrows() {
    std::vector<PlayerArrowBullet*> out;
    for (const auto& b : game::BulletManager::Instance(*world)->BulletList())
      if (auto* a = dynamic_cast<PlayerArrowBullet*>(b.Get()); a && a->state != BulletState::END)
        out.push_back(a);
    return out;
  }
};

TEST_F(PlayerBulletKindsInBattle, EverySwordHitChargesTheArrowsByTheSwordsRow) {
  StartBattle();
  struct Case {
    int sword_id;
    int charge_per_hit;  // add_charge of the sword's row
  };
  for (const Case c : {Case{1001, 10}, Case{1002, 15}}) {
    game::PlayerEquipment set;
    set.m_SwordMstId = c.sword_id;
    player()->InitEquips(&set);
    const int before = arrows()->Charge();
    BulletObject* b = game::BulletFactory::Instance(*world)->Create(1000, 0, 0, 0, familiar(), nullptr, 0);
    ASSERT_NE(dynamic_cast<game::PlayerSwordBullet*>(b), nullptr);
    b->Pierce();
    b->Pierce();
    EXPECT_EQ(arrows()->Charge() - before, 2 * c.charge_per_hit) << c.sword_id;
    EXPECT_EQ(b->pierceCount, 2);
  }
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(PlayerBulletKindsInBattle, ShotArrowsTakeTheirAimWaitAndStopFromTheControl) {
  input().SetScreenSize(720, 1280);
  StartBattle();
  arrows()->ChargeAttack(999999);
  input().Press(0, {360, 640});
  ASSERT_TRUE(world->RunUntil([&] { return arrows()->IsActive(); }, 120));
  input().Move(0, {410, 840});
  world->RunFrames(2);
  const engine::Vec3 aim = arrows()->Pos();
  input().Release(0);
  ASSERT_TRUE(world->RunUntil([&] { return !arrows()->IsActive(); }, 10));
  const auto shot = Arrows();
  ASSERT_EQ(shot.size(), 4u);
  for (std::size_t i = 0; i < shot.size(); ++i) {
    const int n = static_cast<int>(i);
    EXPECT_EQ(shot[i]->WaitFrame(), n * 8) << i;
    EXPECT_EQ(shot[i]->StopFrameTotal(), 10 + (4 - n) * 8) << i;
    EXPECT_FLOAT_EQ(shot[i]->DestX(), aim.x) << i;
    EXPECT_FLOAT_EQ(shot[i]->DestY(), aim.y) << i;
  }
  PlayerArrowBullet* last = shot.back();
  ASSERT_TRUE(world->RunUntil([&] { return last->GetArrowState() == ArrowState::STOP; }, 120));
  EXPECT_FLOAT_EQ(last->x, aim.x);
  EXPECT_FLOAT_EQ(last->y, aim.y);
  ASSERT_TRUE(world->RunUntil([&] { return Arrows().empty(); }, 200));
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(PlayerBulletKindsInBattle, ShieldButtonRaisesTheFamiliarsShieldAboveIt) {
  input().SetScreenSize(720, 1280);
  StartBattle();
  input().Press(0, {360, 110});
  ASSERT_TRUE(world->RunUntil([&] { return shield()->ShieldBullet() != nullptr; }, 10));
  auto* raised = dynamic_cast<ShieldBullet*>(shield()->ShieldBullet());
  ASSERT_NE(raised, nullptr);
  EXPECT_EQ(familiar()->shield.Get(), raised);
  world->RunFixedSteps(2);
  EXPECT_FLOAT_EQ(raised->x, familiar()->x);
  EXPECT_FLOAT_EQ(raised->y, familiar()->y + ShieldBullet::kAboveAuthor);
  input().Release(0);
  ASSERT_TRUE(world->RunUntil([&] { return familiar()->shield.Get() == nullptr; }, 10));
  EXPECT_EQ(shield()->state(), game::BattleMagicShieldController::State::Standby);
  EXPECT_NE(raised->state, BulletState::CONTROLABLE);
}

// With the shield up at SP 10 a hit costs SP: 9 leaves 1 and counts a use,
// 10 breaks the shield, stuns the familiar and starts the recovery.
TEST_F(PlayerBulletKindsInBattle, ShieldHitsCostSPAndTheLastPointBreaksIt) {
  AddRows("MstAttack", json::array({AttackRow(9109, 1, 9), AttackRow(9110, 1, 10)}));
  StartBattle();
  const int errors = world.log.Errors();  // the two test rows have no bullet templates
  using ShieldState = game::BattleMagicShieldController::State;
  struct Case {
    int attack_id;
    int sp_after;
    int uses;
    bool breaks;
  };
  for (const Case c : {Case{9109, 1, 1, false}, Case{9110, 0, 0, true}}) {
    familiar()->SPMax = 10;
    familiar()->SP = 10;
    familiar()->shieldUseCount = 0;
    if (shield()->state() != ShieldState::Active) shield()->OnActiveShield();
    ASSERT_EQ(shield()->state(), ShieldState::Active) << c.attack_id;
    world->RunFixedSteps(1);
    ASSERT_NE(familiar()->shield.Get(), nullptr) << c.attack_id;
    familiar()->Damage(Bullet(c.attack_id));
    EXPECT_EQ(familiar()->SP, c.sp_after) << c.attack_id;
    EXPECT_EQ(familiar()->shieldUseCount, c.uses) << c.attack_id;
    EXPECT_EQ(familiar()->State() == familiar_test::FamiliarState::STUN, c.breaks) << c.attack_id;
    EXPECT_EQ(shield()->state(), c.breaks ? ShieldState::Break : ShieldState::Active) << c.attack_id;
    EXPECT_EQ(scene()->State() == game::Scene_Battle::STATE::SHIELDBREAK, c.breaks) << c.attack_id;
  }
  ASSERT_TRUE(world->RunUntil([&] { return familiar()->shield.Get() == nullptr; }, 60));
  ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::BrokenWait; }, 120));
  const int recovered = shield()->RecoveryMaxSP();
  EXPECT_GT(recovered, 0);
  ASSERT_TRUE(world->RunUntil([&] { return shield()->state() == ShieldState::Standby; }, 1200));
  EXPECT_EQ(familiar()->SP, recovered);
  EXPECT_EQ(world.log.Errors(), errors);
}

}  // namespace
