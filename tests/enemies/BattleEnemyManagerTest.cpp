#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"
#include "tests/support/TestWorld.h"

namespace {

class BattleEnemyManagerTest : public ::testing::Test {
 protected:
  game::EnemyObject* AddEnemy(int id, bool is_object) {
    auto* e = world->CreateObject("Enemy")->AddComponent<game::EnemyObject>();
    e->mst_id = id;
    e->isObject = is_object;
    manager->AddEnemy(e);
    return e;
  }
  testing_support::TestWorld world;
  game::BattleEnemyManager* manager =
      world->CreateObject("Enemies")->AddComponent<game::BattleEnemyManager>();
};

TEST_F(BattleEnemyManagerTest, FieldObjectsDoNotHoldTheClear) {
  EXPECT_FALSE(manager->IsAllClear());
  EXPECT_TRUE(manager->IsEmpty());
  game::EnemyObject* object = AddEnemy(990010, true);
  EXPECT_FALSE(manager->IsAllClear());
  EXPECT_FALSE(manager->IsEmpty());
  game::EnemyObject* enemy = AddEnemy(1010, false);
  EXPECT_TRUE(manager->IsAllClear());
  EXPECT_TRUE(manager->IsLivingEnemy());
  manager->RemoveEnemy(enemy);
  EXPECT_FALSE(manager->IsAllClear());
  manager->RemoveEnemy(object);
  EXPECT_TRUE(manager->IsEmpty());
}

TEST_F(BattleEnemyManagerTest, RegistrationOrderAndNoDoubles) {
  game::EnemyObject* a = AddEnemy(1, false);
  game::EnemyObject* b = AddEnemy(2, false);
  manager->AddEnemy(a);
  ASSERT_EQ(manager->EnemyList().size(), 2u);
  EXPECT_EQ(manager->EnemyList()[0].Get(), a);
  EXPECT_EQ(manager->EnemyList()[1].Get(), b);
}

TEST_F(BattleEnemyManagerTest, DestroyedEnemyNoLongerCounts) {
  game::EnemyObject* e = AddEnemy(1, false);
  world->DestroyNow(&e->object());
  EXPECT_TRUE(manager->IsEmpty());
  EXPECT_FALSE(manager->IsAllClear());
}

TEST_F(BattleEnemyManagerTest, KillCountsInFirstKillOrder) {
  manager->CountDeadEnemy(1020);
  manager->CountDeadEnemy(1010);
  manager->CountDeadEnemy(1020);
  const auto& counts = manager->EnemyDeadCountList();
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts.begin()->first, 1020);
  EXPECT_EQ(*counts.Find(1020), 2);
  EXPECT_EQ(*counts.Find(1010), 1);
}

}  // namespace
