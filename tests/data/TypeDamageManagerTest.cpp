#include <gtest/gtest.h>

#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/TypeDamageManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

TEST(TypeDamageManager, ProductOfTheTargetsTwoElementRows) {
  testing_support::TestWorld w;
  // Fire takes double from Water and half from Ice; Water takes double from Thunder.
  ASSERT_TRUE(w->State<MasterTables>().SetMaster("MstTypeDamage", R"([
    {"elementType": 0, "sword": 1, "arrow": 1, "fire": 1, "ice": 1, "plant": 1, "water": 1, "thunder": 1, "ground": 1},
    {"elementType": 3, "sword": 1.25, "arrow": 1, "fire": 0.5, "ice": 0.5, "plant": 0.75, "water": 2, "thunder": 1, "ground": 1.5},
    {"elementType": 4, "sword": 1, "arrow": 1, "fire": 0.5, "ice": 1, "plant": 1.5, "water": 0.5, "thunder": 2, "ground": 3}])"));
  auto enemy = [](ElementType a, ElementType b) {
    MstEnemy e;
    e.type1 = a;
    e.type2 = b;
    return e;
  };
  using E = ElementType;
  struct Case {
    E attack, first, second;
    float expected;
  };
  const Case cases[] = {
      {E::Water, E::Fire, E::Fire, 4.0f},   // one row counted twice
      {E::Water, E::Fire, E::Plant, 2.0f},  // the second element has no row
      {E::Thunder, E::Fire, E::Water, 2.0f},
      {E::Ground, E::Fire, E::Water, 4.5f},
      {E::Sword, E::Fire, E::None, 1.25f},  // None has its own row
      {E::Plant, E::Fire, E::Fire, 0.5625f},
      {E::Ice, E::Fire, E::Water, 0.5f},
      {E::Arrow, E::Fire, E::Water, 1.0f},
      {E::None, E::Fire, E::Water, 1.0f},  // a None attack reads no column
      {static_cast<E>(9), E::Fire, E::Water, 1.0f},
  };
  for (const Case& c : cases) {
    const MstEnemy e = enemy(c.first, c.second);
    EXPECT_EQ(TypeDamageManager::GetEnemyMag(*w, c.attack, &e), c.expected)
        << static_cast<int>(c.attack) << " on " << static_cast<int>(c.first) << "/"
        << static_cast<int>(c.second);
  }
  MstTsukaima familiar;
  familiar.type1 = E::Water;
  familiar.type2 = E::Fire;
  EXPECT_EQ(TypeDamageManager::GetTsukaiamMag(*w, E::Ground, &familiar), 4.5f);
  EXPECT_EQ(TypeDamageManager::GetEnemyMag(*w, E::Water, nullptr), 1.0f);
  EXPECT_EQ(TypeDamageManager::GetTsukaiamMag(*w, E::Water, nullptr), 1.0f);
  EXPECT_EQ(TypeDamageManager::GetTypeDamage(*w, E::Ice), nullptr);
}

}  // namespace
}  // namespace game
