#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/bosses/BossKit.h"
#include "game/bosses/CommonMultiPartsEnemyDummyFennel.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/ZakoLifeGauge.h"
#include "tests/bosses/BossTestSupport.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonMultiPartsEnemyDummyFennel;
using MpState = game::CommonMultiPartsEnemy::State;
using EState = game::EnemyObject::EnemyObjectState;

namespace {

constexpr int kSnowArea = 20101;
constexpr int kSnowBoss = 101123;
constexpr int kDecoy = 101124;
constexpr int kAimed = 120300;

// A decoy of the snow boss's area, made from its pooled template with the
// area's boss as its parent.
class DecoyTest : public ::testing::Test {
 protected:
  CommonMultiPartsEnemyDummyFennel* Decoy(game::BattleCharObject* parent) {
    auto* d = t.Spawn<CommonMultiPartsEnemyDummyFennel>(kDecoy, 2, 3);
    if (d != nullptr) d->SetParent(parent);
    return d;
  }
  int Kills(int id) {
    int n = 0;
    for (const auto& [kid, count] : game::BattleEnemyManager::Instance(*t.b.world)->EnemyDeadCountList())
      n += kid == id ? count : 0;
    return n;
  }
  std::size_t Orbs() { return game::BattleExpOrbManager::Instance(*t.b.world)->ActiveObjects().size(); }
  bool GaugeShown(const CommonMultiPartsEnemyDummyFennel* d) {
    const auto* g = dynamic_cast<const game::ZakoLifeGauge*>(d->HPGauge());
    if (g == nullptr) return false;
    const engine::SceneObject* node = g->disp_root.Get() != nullptr ? g->disp_root.Get() : &g->object();
    return node->LocalScale().x != 0.0f;
  }
  boss_test::BossBattle t{kSnowArea};
};

// Aimed shots on controllable steps 300, 360, 420 and 480, then on 540 the
// burst: 32 slow bullets from within 128 of the muzzle, speeding up 3 % a
// step, authored by the boss while it lives (by no one once it has gone);
// the decoy then ends with no kill and no drops, its gauge never shown.
TEST_F(DecoyTest, ShootsFourTimesThenBurstsForItsParentAndLeavesWithoutAKill) {
  ASSERT_TRUE(t.Ready());
  for (const bool parent_lives : {true, false}) {
    SCOPED_TRACE(parent_lives ? "parent lives" : "parent gone");
    auto* boss = t.Spawn<game::EnemyObject>(kSnowBoss, 0, 4);
    ASSERT_NE(boss, nullptr);
    CommonMultiPartsEnemyDummyFennel* d = Decoy(boss);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(t.StepUntil([d] { return d->GetState() == MpState::CONTROLLABLE; }, 60), -1);
    EXPECT_EQ(d->Target(), t.b.familiar);
    if (!parent_lives) {
      boss->Vanish();
      t.Step(2);
    }
    const std::size_t orbs = Orbs();
    std::vector<int> shots;
    int burst_at = -1;
    std::vector<game::BulletManager::BulletCreateRequest> burst;
    for (int step = 0; step < 600 && burst_at < 0; ++step) {
      const int count = d->FrameCnt();
      t.Step();
      EXPECT_FALSE(GaugeShown(d)) << "step " << step;
      const auto queued = t.Queued(kAimed);
      if (queued.size() == 1) shots.push_back(count);
      if (queued.size() > 1) burst_at = count, burst = queued;
    }
    EXPECT_EQ(shots, (std::vector<int>{300, 360, 420, 480}));
    EXPECT_EQ(burst_at, 540);
    ASSERT_EQ(burst.size(), 32u);
    EXPECT_EQ(d->state, EState::END);
    const engine::Vec3 muzzle = d->GetDamagePosition() + d->shoot_position->LocalPosition();
    for (const auto& r : burst) {
      EXPECT_LE(std::hypot(r.x - muzzle.x, r.y - muzzle.y), 128.0f + 1e-3f);
      EXPECT_EQ(r.author.Get(), parent_lives ? static_cast<game::BattleCharObject*>(boss) : nullptr);
    }
    t.Step();
    std::vector<game::CommonBullet*> slow;
    for (game::CommonBullet* b : t.b.NewBullets(kAimed))
      if (b->MultipleSpeed() == 1.03f) slow.push_back(b);  // not an aimed shot
    ASSERT_EQ(slow.size(), 32u);
    EXPECT_FLOAT_EQ(slow[0]->Speed(), 0.1f);
    t.Step(3);
    for (const game::CommonBullet* b : slow) {
      EXPECT_GT(b->frameCount, 0);
      EXPECT_NEAR(b->Speed(), 0.1f * std::pow(1.03f, static_cast<float>(b->frameCount)), 1e-5f);
    }
    EXPECT_EQ(Kills(kDecoy), 0);
    EXPECT_EQ(Orbs(), orbs);
    if (parent_lives) boss->Vanish();
    t.Step(2);
  }
}

// Beaten before its burst it dies as a multi-part enemy and drops by its
// master row; killed while it still grows in, it stays dead with one kill.
TEST_F(DecoyTest, BeatenItDiesOnceAndDrops) {
  ASSERT_TRUE(t.Ready());
  for (const bool growing : {false, true}) {
    SCOPED_TRACE(growing ? "during its growth" : "controllable");
    const int kills = Kills(kDecoy);
    CommonMultiPartsEnemyDummyFennel* d = Decoy(nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(t.StepUntil([d] { return d->GetState() != MpState::INIT; }, 5), -1);
    if (!growing) {
      ASSERT_NE(t.StepUntil([d] { return d->state == EState::CONTROLABLE; }, 60), -1);
    }
    const std::size_t orbs = Orbs();
    d->HP = 1;
    if (growing) {
      // The bullet manager hits no enemy still appearing: the boss's
      // clearing of its children kills it.
      game::boss_kit::DestroyChild(*t.b.world, {kDecoy});
    } else {
      kind_test::Shoot(t.b, d, kind_test::kSwordAttack);
    }
    ASSERT_NE(t.StepUntil([d] { return d->state == EState::DEAD || d->state == EState::END; }, 10), -1);
    t.Step(60);
    EXPECT_EQ(Kills(kDecoy), kills + 1);
    EXPECT_NE(d->state, EState::CONTROLABLE) << "it does not come back";
    if (!growing) {
      EXPECT_GT(Orbs(), orbs);
    }
    t.Step(200);
  }
}

}  // namespace
