#include <gtest/gtest.h>

#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/enemies/CommonEnemyMyconid.h"
#include "tests/enemies/EnemyReactionTestSupport.h"

using game::CommonEnemyMyconid;

namespace {

// The myconid of area 10101's timed row, killed by a sword hit: its spores
// (attack 106031, sound 1111) burst where it stood, and it drops its rewards.
TEST(CommonEnemyMyconid, ItBurstsIntoSporesWhereItDies) {
  kind_test::AreaBattle b(10101);
  ASSERT_TRUE(b.Ready());
  b.FamiliarAt(-4, -5);
  auto* e = b.Spawn<CommonEnemyMyconid>(6030, 1, 4, 1);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(kind_test::UntilControlable(b, e));
  e->HP = 1;
  kind_test::Shoot(b, e, kind_test::kSwordAttack);
  engine::Vec3 p{};
  for (int i = 0; i < 5 && e->state != game::EnemyObject::EnemyObjectState::DEAD; ++i) {
    p = e->GetPosition();
    b.world->RunFixedSteps(1);
  }
  ASSERT_EQ(e->state, game::EnemyObject::EnemyObjectState::DEAD);
  const auto spores = b.NewBullets(CommonEnemyMyconid::kAttackSpores);
  ASSERT_EQ(spores.size(), 1u) << "made in the step of the hit";
  EXPECT_FLOAT_EQ(spores[0]->x, p.x);
  EXPECT_FLOAT_EQ(spores[0]->y, p.y);
  EXPECT_TRUE(kind_test::Sounded(b, CommonEnemyMyconid::kSoundSpores));
  EXPECT_GT(game::BattleExpOrbManager::Instance(*b.world)->ActiveObjects().size(), 0u);
}

}  // namespace
