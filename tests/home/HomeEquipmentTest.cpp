/*
 * Works the equipment dialog from the home by taps and checks what it leaves behind. EquipmentRig
 * prepares the save and opens and closes the dialog; one test follows the familiar back to the
 * home, the other a card through the menus into a battle. Windows and scenes appear some time
 * after the tap that asks for them, so the tests wait through Walk, with a condition and a limit,
 * before they touch anything new.
 */
#include <string>
#include <vector>

#include "game/battle/familiar/TsukaimaAnimator.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/battle/skills/BattleCardController.h"
#include "game/battle/skills/BattleCardControllerParent.h"
#include "game/battle/skills/BattleCardView.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/menus/areamap/AreaSelectController.h"
#include "game/menus/areamap/AreaSelectIcon.h"
#include "game/menus/equipment/EquipmentBattleCardList.h"
#include "game/menus/equipment/EquipmentDialog.h"
#include "tests/home/HomeTestWorld.h"

namespace home_test {
namespace {

using DialogState = game::EquipmentDialog::State;

// The home with the equipment dialog opened by its Familiar button.
struct EquipmentRig : HomeRig {
  // With groups 1001 and 2001 marked as played, no event talk is due and the home can settle on
  // its menu.
  EquipmentRig() {
    Played({1001, 2001});
    world->State<game::GlobalData>().IsOffline = true;
  }
  game::EquipmentDialog* Dialog() { return Find<game::EquipmentDialog>("Equipment"); }
  // Returns the outcome instead of asserting, because gtest's ASSERT macros need a void function;
  // the caller asserts on it.
  bool OpenDialog() {
    TapHome("HomeMenuRoot/ButtonTsukaima");
    const bool open =
        Walk([&] { return Dialog() != nullptr && Dialog()->GetState() == DialogState::Controllable; }, 30);
    Frames(20);  // the opening animation
    return open;
  }
  // The path is relative to the dialog's window. A failed ASSERT leaves this helper only, and the
  // calling test runs on.
  void TapDialog(const std::string& path) {
    engine::SceneObject* o = world->Find("Equipment/Window/" + path);
    ASSERT_NE(o, nullptr) << path;
    Tap(*o);
  }
  void CloseDialog() {
    TapDialog("PageBar/CloseButton");
    ASSERT_TRUE(Walk([&] { return State() == HomeState::CONTROLABLE; }, 60));
  }
  // The familiar the home shows, by its model's name; "" without one.
  std::string HomeFamiliar() {
    // The animator sits on an object below the model, so the model's name is that of the parent.
    game::TsukaimaAnimator* a = home()->TsukaimaAnime();
    return a != nullptr && a->object().parent() != nullptr ? a->object().parent()->name() : "";
  }
};

// Closing the dialog reloads the home's familiar at scale 45: the page's
// familiar, and a new model also when the familiar did not change.
TEST(HomeEquipment, ClosingReloadsTheHomeFamiliar) {
  struct Case {
    int pages_right;
    std::string familiar;
  };
  for (const Case& c : {Case{0, "TsukaimaChara000100"}, Case{1, "TsukaimaChara000200"}}) {
    EquipmentRig w;
    w.save().tsukaimaData.AddTsukaima(*w, 200);
    // Familiar 200 is owned too, but the dialog must start from 100: no step right then keeps 100,
    // and one step reaches 200.
    w.save().playerEquipmentList.currentTsukaima = 100;
    ASSERT_TRUE(w.EnterHomeAndSettle());
    ASSERT_TRUE(w.Walk([&] { return w.home()->TsukaimaAnime() != nullptr; }, 60));
    // The reference turns false once its object is destroyed. A raw pointer would dangle and could
    // not show that the old model went.
    engine::Ref<game::TsukaimaAnimator> before(w.home()->TsukaimaAnime());
    ASSERT_TRUE(w.OpenDialog());
    EXPECT_EQ(w.State(), HomeState::DISACTIVE);
    for (int i = 0; i < c.pages_right; ++i) {
      w.TapDialog("PageBar/RightButton");
      // The page has to come to rest before the next tap, be it another step or the close.
      ASSERT_TRUE(w.Walk([&] { return !w.Dialog()->WindowMoving(); }, 60));
    }
    w.CloseDialog();
    // The new model arrives some time after the close, so the checks below wait for an animator
    // first.
    ASSERT_TRUE(w.Walk([&] { return w.home()->TsukaimaAnime() != nullptr; }, 60)) << c.familiar;
    EXPECT_FALSE(before) << "the old model is gone";
    EXPECT_EQ(w.HomeFamiliar(), c.familiar);
    EXPECT_FLOAT_EQ(w.home()->TsukaimaAnime()->object().LocalScale().x, 45);
    w.NoErrorLogged();
  }
}

// From the home: Fire Bomb goes into the first card slot through the card
// picker's Attack tab; the quest and world menu and the area map lead into
// the battle of 10101, whose first card is Fire Bomb with its three uses.
TEST(HomeEquipment, AChosenCardIsCarriedFromTheHomeIntoTheBattle) {
  EquipmentRig w;
  // The amount of 3 comes back at the end as the uses of the battle's first card.
  w.save().itemData.AddItem(*w, 4002, 3);
  ASSERT_TRUE(w.EnterHomeAndSettle());
  ASSERT_TRUE(w.OpenDialog());
  w.TapDialog("Page/Card1Button");
  game::EquipmentBattleCardList* cards = nullptr;
  ASSERT_TRUE(w.Walk(
      [&] {
        // The condition also stores what it finds, so cards is set once Walk succeeds.
        return (cards = w.Find<game::EquipmentBattleCardList>(game::EquipmentDialog::kBattleCardSelect)) !=
               nullptr;
      },
      30));
  w.Frames(20);
  w.Tap(*cards->object().Find("Window/Tabs/Tab1"));
  game::EquipmentBattleCardListItem* bomb = nullptr;
  // The cell is found by its card id, not its position. Cells may be empty or inactive, so both
  // are ruled out before the id is read.
  for (const auto& ref : cards->Cells())
    if (ref.Get() != nullptr && ref.Get()->object().activeSelf() && ref.Get()->card_id == 4002)
      bomb = ref.Get();
  ASSERT_NE(bomb, nullptr);
  w.Tap(bomb->object());
  w.Tap(*cards->object().Find("Window/CloseButton"));
  ASSERT_TRUE(w.Walk([&] { return w.Dialog()->GetState() == DialogState::Controllable; }, 60));
  w.CloseDialog();
  // Checked before leaving the home, so that a choice lost in the dialog is told apart from one
  // lost on the way to the battle.
  EXPECT_EQ(game::PlayerEquipmentManager::GetNowEquipment(*w)->m_BattleItemMstId1, 4002);

  w.TapHome("HomeMenuRoot/ButtonBattle");
  engine::SceneObject* quest = nullptr;
  ASSERT_TRUE(w.Walk(
      [&] {
        return (quest = w.Live("SelectQuestWorld/QuestWindow/List/Content/QuestSelectListItem/Button")) !=
               nullptr;
      },
      120));
  w.Frames(70);
  w.Tap(*quest);
  w.Frames(70);
  engine::SceneObject* first_world =
      w.Live("SelectQuestWorld/WorldWindow/List/Content/WorldSelectListItem/Button");
  ASSERT_NE(first_world, nullptr);
  w.Tap(*first_world);

  game::AreaSelectController* map = nullptr;
  ASSERT_TRUE(w.Walk(
      [&] {
        // Looked up again on each pass, as the map does not exist at first. The state alone is not
        // enough: the object that blocks input must also be there and be inactive before a tap can
        // count.
        map = w.Find<game::AreaSelectController>("SelectArea");
        engine::SceneObject* blocker = map != nullptr ? map->restrict_input.Get() : nullptr;
        return map != nullptr && map->State() == game::AreaSelectController::STATE::CONTROLABLE &&
               blocker != nullptr && !blocker->activeInHierarchy();
      },
      1200))
      << "the area map never took input";
  ASSERT_FALSE(map->IconList().empty());
  // The first icon has to be area 10101, since the wait below accepts no other battle.
  w.Tap(map->IconList()[0].Get()->button.Get()->object());
  w.Tap(*w.world->Find("SelectArea/BattleStartButton"));
  game::Scene_Battle* battle = nullptr;
  ASSERT_TRUE(w.Walk(
      [&] {
        battle = game::Scene_Battle::Instance(*w);
        // The battle exists before its area is set, so the null checks come first, and its cards
        // are read only once it takes input.
        return battle != nullptr && battle->MstArea() != nullptr && battle->MstArea()->mst_id == 10101 &&
               battle->State() == game::Scene_Battle::STATE::CONTROLABLE;
      },
      900))
      << "the battle of 10101 never started";
  // Controller 0 is the battle's side of the slot filled through Card1Button and kept in
  // m_BattleItemMstId1.
  game::BattleCardController* first = game::BattleCardControllerParent::Instance(*w)->Controller(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->MstBattleItemRow(), nullptr);
  EXPECT_EQ(first->MstBattleItemRow()->mst_id, 4002);
  EXPECT_EQ(first->Amount(), 3);
  w.NoErrorLogged();
}

}  // namespace
}  // namespace home_test
