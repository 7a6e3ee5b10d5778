#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/enemies/EnemyObject.h"
#include "tests/battle/BattleTestWorld.h"

// The fixture of the bullet manager and factory tests (BulletManagerTest.cpp,
// BulletManagerReachTest.cpp, BulletFactoryTest.cpp).
namespace bullet_manager_test {

// A fixed 100 damage: no author, attack and defence ignored, no spread.
nlohmann::json FixedAttack(int id, nlohmann::json extra = nlohmann::json::object());

class BulletManagerTest : public ::testing::Test {
 protected:
  void SetUp() override;

  game::EnemyObject* AddEnemy(float x, float y);
  game::BulletObject* Create(int id, float x, float y, std::int64_t forced_id = 0) {
    return w.factory->Create(id, x, y, 0, nullptr, nullptr, forced_id);
  }

  battle_test::BattleWorld w;
};

}  // namespace bullet_manager_test
