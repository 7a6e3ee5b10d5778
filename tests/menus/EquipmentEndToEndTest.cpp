#include <vector>

#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/BattleCardController.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "tests/menus/EquipmentTestWorld.h"

namespace menus_test {
namespace {

using BattleState = game::Scene_Battle::STATE;

// A player who holds three Fire Bombs opens the equipment dialog from the
// area map, puts Fire Bomb into the first card slot by the card picker's
// Attack tab, closes both windows and starts area 10101: the battle's first
// card is Fire Bomb with its three uses.
TEST_F(EquipmentTest, TheChosenCardIsCarriedIntoTheBattle) {
  Own({100});
  Hold(4002, 3);
  save().userData.tutorialState = game::TutorialState::Finished;
  OpenDialog();
  auto* cards =
      OpenPicker<game::EquipmentBattleCardList>("Card1Button", game::EquipmentDialog::kBattleCardSelect);
  ASSERT_NE(cards, nullptr);
  TapIn(*cards, "Tabs/Tab1");
  game::EquipmentBattleCardListItem* bomb = nullptr;
  for (const auto& ref : cards->Cells())
    if (ref.Get() != nullptr && ref.Get()->card_id == 4002) bomb = ref.Get();
  TapCell(bomb);
  ClosePicker(*cards);
  TapDialog("PageBar/CloseButton");
  ASSERT_TRUE(world->RunUntil([&] { return Map()->State() == MapState::CONTROLABLE; }, 60));
  EXPECT_EQ(Set(0).m_BattleItemMstId1, 4002);

  TapArea(0);
  TapButton("BattleStartButton");
  game::Scene_Battle* battle = nullptr;
  ASSERT_TRUE(world->RunUntil(
      [&] {
        battle = game::Scene_Battle::Instance(*world);
        return battle != nullptr && battle->MstArea() != nullptr && battle->MstArea()->mst_id == 10101 &&
               battle->State() == BattleState::CONTROLABLE;
      },
      900))
      << "the battle of 10101 never started";
  auto* row = game::BattleCardControllerParent::Instance(*world);
  ASSERT_NE(row, nullptr);
  game::BattleCardController* first = row->Controller(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->MstBattleItemRow(), nullptr);
  EXPECT_EQ(first->MstBattleItemRow()->mst_id, 4002);
  EXPECT_EQ(first->Amount(), 3);
  for (const auto& e : world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
}  // namespace menus_test
