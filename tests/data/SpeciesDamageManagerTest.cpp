#include <gtest/gtest.h>

#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/SpeciesDamageManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

TEST(SpeciesDamageManager, ProductOfTheTargetsTwoSpeciesRows) {
  testing_support::TestWorld w;
  ASSERT_TRUE(w->State<MasterTables>().SetMaster("MstSpeciesDamage", R"([
    {"typename": 5, "sword": 0.75, "arrow": 2, "fire": 1, "ice": 1, "plant": 1, "water": 1, "thunder": 1, "ground": 0.5},
    {"typename": 7, "sword": 0.5, "arrow": 0.75, "fire": 1.25, "ice": 1, "plant": 1, "water": 1, "thunder": 1.5, "ground": 1}])"));
  using S = SpeciesType;
  using E = ElementType;
  struct Case {
    E attack;
    S first, second;
    float expected;
  };
  const Case cases[] = {
      {E::Arrow, S::Wing, S::Metal, 1.5f},    {E::Arrow, S::Wing, S::Wing, 4.0f},
      {E::Thunder, S::Ghost, S::Metal, 1.5f},  // Ghost has no row
      {E::Sword, S::None, S::None, 1.0f},     {E::None, S::Wing, S::Metal, 1.0f},
  };
  for (const Case& c : cases) {
    MstEnemy e;
    e.species1 = c.first;
    e.species2 = c.second;
    EXPECT_EQ(SpeciesDamageManager::GetEnemyMag(*w, c.attack, &e), c.expected) << static_cast<int>(c.attack);
    MstTsukaima t;
    t.species1 = c.first;
    t.species2 = c.second;
    EXPECT_EQ(SpeciesDamageManager::GetTsukaiamMag(*w, c.attack, &t), c.expected)
        << static_cast<int>(c.attack);
  }
  EXPECT_EQ(SpeciesDamageManager::GetEnemyMag(*w, E::Arrow, nullptr), 1.0f);
  EXPECT_NE(SpeciesDamageManager::GetSpeciesDamage(*w, S::Metal), nullptr);
}

}  // namespace
}  // namespace game
