#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Ref.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/enemies/CommonEnemyWerewolf.h"
#include "tests/support/game/AreaBattle.h"

using Wolf = game::CommonEnemyWerewolf;
using Evasion = game::CommonEnemyWerewolf::EvasionState;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kWerewolf = 2030;
constexpr int kSwordAttack = 1000;  // the familiar's sword slash

// The werewolf of area 10102, made from its pooled template, walking.
class WerewolfTest : public ::testing::Test {
 protected:
  Wolf* Walking() {
    Wolf* w = b.Spawn<Wolf>(kWerewolf, -2, 4, 2);
    if (w == nullptr) return nullptr;
    b.world->RunUntil([&] { return w->state == EState::CONTROLABLE; }, 120);
    w->HP = w->HPMax = 1000000;
    return w;
  }
  // A familiar's sword slash through the real hit pass, a stun it causes waited out.
  void Slash(Wolf* w) {
    const int before = w->HP;
    const engine::Vec3 p = w->GetDamagePosition() + w->collision_objects[0]->LocalPosition();
    game::BulletFactory::Instance(*b.world)->Create(kSwordAttack, p.x, p.y, 0, b.familiar, nullptr, 0);
    b.world->RunFixedSteps(2);
    EXPECT_LT(w->HP, before) << "the slash hit";
    b.world->RunUntil([&] { return w->state != EState::STUN; }, 600);
  }
  // Steps until the leap begins; the state it begins in is checked.
  bool UntilLeap(Wolf* w) {
    return b.world->RunUntil([&] { return w->GetEvasionState() == Evasion::Jump; }, 400);
  }

  kind_test::AreaBattle b{10102};
};

// Four slashes and a poison tick make five hits: the flag is set and the
// leap starts at the werewolf's next tile, its tile the target's at once;
// it lasts 45 steps spinning 8 degrees a step and lands on the target.
TEST_F(WerewolfTest, TheFifthHitStartsALeapAtTheNextTile) {
  ASSERT_TRUE(b.Ready());
  Wolf* w = Walking();
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 4; ++i) Slash(w);
  EXPECT_EQ(w->EvasionDamageCount(), 4);
  EXPECT_FALSE(w->EvasionFlag());
  EXPECT_EQ(w->GetEvasionState(), Evasion::None);
  w->PoisonDamage(1.0f);  // a poison tick
  EXPECT_EQ(w->EvasionDamageCount(), 5);
  EXPECT_TRUE(w->EvasionFlag());
  ASSERT_TRUE(UntilLeap(w));
  const engine::Vec3 target = w->TargetPos();
  EXPECT_EQ(w->tileX * 50.0f, target.x) << "the tile is the target's at once";
  EXPECT_EQ(w->tileY * 50.0f, target.y);
  EXPECT_EQ(w->GetState(), game::CommonEnemy::State::MOVE);
  EXPECT_EQ(std::fmod(w->x, 50.0f), 0.0f) << "from a tile: its next one";
  EXPECT_EQ(std::fmod(w->y, 50.0f), 0.0f);
  EXPECT_EQ(std::fabs(w->Rot()), 8.0f);
  int steps = 1;
  while (w->GetEvasionState() == Evasion::Jump && steps < 200) {
    EXPECT_EQ(std::fabs(w->Rot()), 8.0f * w->EvasionCnt()) << "step " << steps;
    b.world->RunFixedSteps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 46) << "45 leap steps, then the landing";
  EXPECT_EQ(w->x, target.x);
  EXPECT_EQ(w->y, target.y);
  EXPECT_EQ(w->high, 0.0f);
  EXPECT_EQ(w->Rot(), 0.0f);
  EXPECT_EQ(w->rotate->LocalRotation(), 0.0f);
  EXPECT_EQ(w->EvasionDamageCount(), 0);
  EXPECT_FALSE(w->EvasionFlag());
}

// Hits (poison ticks here) taken during a leap are not counted: after the
// landing the count starts from 0 and no new leap is due.
TEST_F(WerewolfTest, HitsDuringALeapAreNotCounted) {
  ASSERT_TRUE(b.Ready());
  Wolf* w = Walking();
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 5; ++i) w->PoisonDamage(1.0f);
  ASSERT_TRUE(UntilLeap(w));
  b.world->RunFixedSteps(5);
  for (int i = 0; i < 7; ++i) w->PoisonDamage(1.0f);
  EXPECT_EQ(w->EvasionDamageCount(), 5);
  ASSERT_TRUE(b.world->RunUntil([&] { return w->GetEvasionState() == Evasion::None; }, 100));
  EXPECT_EQ(w->EvasionDamageCount(), 0);
  EXPECT_FALSE(w->EvasionFlag());
  b.world->RunFixedSteps(120);
  EXPECT_EQ(w->GetEvasionState(), Evasion::None) << "no leap is due";
}

}  // namespace
