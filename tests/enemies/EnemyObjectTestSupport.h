#pragma once
#include <gtest/gtest.h>

#include "game/battle/bullets/BulletObject.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace enemy_object_test {

// Enemies of three master rows (1010 gains 10 HP per vital level and 10 SP
// per defence level; 1020 cannot be stunned; 1030 takes the smallest poison
// ticks) hit by attack rows whose results are fixed (EnemyObjectTestSupport.cpp).
class EnemyObjectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // A live enemy of the id, made controllable as its family's entrance would.
  game::EnemyObject* Controllable(int mst_id, int lv_vital = 100, int lv_def = 10);
  game::BulletObject* Bullet(int id, game::BattleCharObject* author = nullptr);
  const game::MstAttack& RowOf(int id) { return *game::BattleMasterLookup::Attack(*w, id); }
  float StunNodeX(const game::EnemyObject& e) { return e.stun_position->LocalPosition().x; }

  enemy_test::EnemyWorld w;
};

}  // namespace enemy_object_test
