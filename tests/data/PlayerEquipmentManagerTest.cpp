/*
 * Checks the lookup of equipment sets by page and by familiar, where a page is the index in the
 * saved list. The fixture saves sets for familiars 100, 200 and 300, and the tests read them back
 * through the static manager functions. An unknown familiar, a missing list and the tutorial set
 * are covered too.
 */
#include <gtest/gtest.h>

#include "game/data/GlobalData.h"
#include "game/data/PlayerEquipmentManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class PlayerEquipmentManagerTest : public ::testing::Test {
 protected:
  PlayerEquipmentManagerTest() {
    // The order of adding fixes the pages: 100 is on page 0, 200 on page 1 and 300 on page 2.
    for (int id : {100, 200, 300}) {
      PlayerEquipment set;
      set.m_TsukaimaMstId = id;
      list().AddPlayerEquipment(set);
    }
  }
  PlayerEquipmentList& list() { return w->State<GlobalData>().SaveData.playerEquipmentList; }
  testing_support::TestWorld w;
};

TEST_F(PlayerEquipmentManagerTest, PagesAreListIndicesAndOutsideIsNull) {
  struct Case {
    int page, familiar;  // 0: null
  };
  for (const Case& c : {Case{-1, 0}, Case{0, 100}, Case{2, 300}, Case{3, 0}}) {
    const PlayerEquipment* set = PlayerEquipmentManager::GetEquipmentFromPage(*w, c.page);
    EXPECT_EQ(set ? set->m_TsukaimaMstId : 0, c.familiar) << "page " << c.page;
  }
  EXPECT_EQ(PlayerEquipmentManager::GetPageFromTsukaima(*w, 200), 1);
  // An unknown familiar also gives page 0, so the page alone cannot tell it from familiar 100.
  EXPECT_EQ(PlayerEquipmentManager::GetPageFromTsukaima(*w, 999), 0);
  EXPECT_EQ(PlayerEquipmentManager::GetEquipmentList(*w).size(), 3u);
}

TEST_F(PlayerEquipmentManagerTest, CurrentFamiliarWithAndWithoutALoadout) {
  PlayerEquipmentManager::SetNowTsukaima(*w, 300);
  EXPECT_EQ(PlayerEquipmentManager::GetNowTsukaima(*w), 300);
  EXPECT_EQ(PlayerEquipmentManager::GetNowPage(*w), 2);
  EXPECT_EQ(PlayerEquipmentManager::GetNowEquipment(*w),
            PlayerEquipmentManager::GetEquipmentFromTsukaima(*w, 300));
  PlayerEquipmentManager::SetNowTsukaima(*w, 999);  // no check
  EXPECT_EQ(PlayerEquipmentManager::GetNowPage(*w), 0) << "the same as the first loadout";
  // Unlike GetNowPage, this answers null for a familiar without a set, which tells the two cases
  // apart.
  EXPECT_EQ(PlayerEquipmentManager::GetNowEquipment(*w), nullptr);
  // Removes the list object itself, not just its entries; both lookups must then answer null.
  list().dataList.reset();
  EXPECT_EQ(PlayerEquipmentManager::GetEquipmentFromTsukaima(*w, 100), nullptr);
  EXPECT_EQ(PlayerEquipmentManager::GetEquipmentFromPage(*w, 0), nullptr);
}

TEST_F(PlayerEquipmentManagerTest, TutorialLoadoutIsFreshOnEveryCall) {
  PlayerEquipment a = PlayerEquipmentManager::GetTutorialEquipment();
  const PlayerEquipment b = PlayerEquipmentManager::GetTutorialEquipment();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.m_TsukaimaMstId, 100);
  EXPECT_EQ(a.m_MagicMstId, 10001);
  EXPECT_EQ(a.m_SwordMstId, 1001);
  EXPECT_EQ(a.m_ArrowMstId, 2001);
  EXPECT_EQ(a.m_ShieldMstId, 3001);
  EXPECT_EQ(a.m_BattleItemMstId1, 3001);
  EXPECT_EQ(a.m_BattleItemMstId2, 0);
  EXPECT_EQ(a.m_BattleItemMstId3, 0);
  a.m_SwordMstId = 1002;
  EXPECT_EQ(PlayerEquipmentManager::GetTutorialEquipment().m_SwordMstId, 1001);
}

}  // namespace
}  // namespace game
