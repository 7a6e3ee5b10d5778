#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/ui/Graphic.h"
#include "game/data/PlayerEquipmentManager.h"
#include "game/data/SaveData.h"
#include "game/menus/equipment/EquipmentBaseMagicList.h"
#include "game/menus/equipment/EquipmentBattleCardList.h"
#include "game/menus/equipment/EquipmentDialog.h"
#include "game/menus/equipment/EquipmentTsukaimaList.h"
#include "game/menus/equipment/EquipmentTsukaimaMagicList.h"
#include "tests/menus/AreaMapTestWorld.h"

namespace menus_test {

using DialogState = game::EquipmentDialog::State;

// The area map of world 10100 with the equipment dialog opened from its
// Familiar button, on a save that owns the familiars a test names (each
// joined as a new familiar does: its set, its first magic and that magic's
// item), the first of them current. Everything is driven by taps.
class EquipmentTest : public AreaMapTest {
 protected:
  void SetUp() override { ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world)); }

  void Own(std::initializer_list<int> familiars) {
    game::SaveData& s = save();
    s.playerEquipmentList.dataList = std::vector<game::PlayerEquipment>{};
    s.tsukaimaData.userTsukaimas = std::vector<game::UserTsukaima>{};
    for (int id : familiars) s.tsukaimaData.AddTsukaima(*world, id);
    if (familiars.size() > 0) s.playerEquipmentList.currentTsukaima = *familiars.begin();
  }
  void Hold(int item_id, int amount) { save().itemData.AddItem(*world, item_id, amount); }
  game::PlayerEquipment& Set(int page) {
    return *game::PlayerEquipmentManager::GetEquipmentFromPage(*world, page);
  }
  int Current() { return save().playerEquipmentList.currentTsukaima; }
  // The current familiar as the save file holds it; 0 without a file.
  int SavedCurrent() {
    game::SaveData saved(*world);
    if (saved.Load() != game::SaveData::LoadResult::Loaded) return 0;
    return saved.playerEquipmentList.currentTsukaima;
  }

  // The map of world 10100, settled, and the dialog opened by its button.
  void OpenDialog() {
    CameFrom(10100, 10000, 10101, 0);
    OpenMapAndSettle();
    TapButton("TsukaimaButton");
    ASSERT_TRUE(world->RunUntil(
        [&] { return Dialog() != nullptr && Dialog()->GetState() == DialogState::Controllable; }, 30))
        << "the dialog never opened";
    SettleOpening();
  }
  // The opening animation has run its course, so every button is where it shows.
  void SettleOpening() { world->RunFrames(20); }

  game::EquipmentDialog* Dialog() {
    engine::SceneObject* o = FindNamed("Equipment");
    return o != nullptr ? o->GetComponent<game::EquipmentDialog>() : nullptr;
  }
  // Taps an object of the dialog by its path under the window.
  void TapDialog(const std::string& path) {
    ASSERT_NE(Dialog(), nullptr);
    engine::SceneObject* o = Dialog()->object().Find("Window/" + path);
    ASSERT_NE(o, nullptr) << path;
    Tap(*o);
  }
  void TapPage(const std::string& button) { TapDialog("Page/" + button); }
  // Pages by the arrow and runs until the slide has ended.
  void Page(const char* arrow) {
    TapDialog(std::string("PageBar/") + arrow);
    ASSERT_TRUE(world->RunUntil([&] { return !Dialog()->WindowMoving(); }, 60));
  }
  std::string Shown(const engine::Ref<engine::Text>& t) { return t.Get() != nullptr ? t.Get()->text : "?"; }
  std::string PageText() { return Shown(Dialog()->now_page_text) + "/" + Shown(Dialog()->max_page_text); }

  // The picker window of that template once it has built its grid.
  template <class Picker>
  Picker* OpenPicker(const std::string& button, const char* name) {
    TapPage(button);
    Picker* picker = nullptr;
    EXPECT_TRUE(world->RunUntil(
        [&] {
          engine::SceneObject* o = FindNamed(name);
          picker = o != nullptr ? o->GetComponent<Picker>() : nullptr;
          return picker != nullptr && !picker->Cells().empty();
        },
        30))
        << name << " never opened";
    world->RunFrames(20);
    return picker;
  }
  void TapIn(engine::Component& window, const std::string& path) {
    engine::SceneObject* o = window.object().Find("Window/" + path);
    ASSERT_NE(o, nullptr) << path;
    Tap(*o);
  }
  template <class Cell>
  void TapCell(Cell* cell) {
    ASSERT_NE(cell, nullptr);
    Tap(cell->object());
  }
  // Closes a picker by its button and runs until the dialog takes input again.
  void ClosePicker(engine::Component& window) {
    TapIn(window, "CloseButton");
    ASSERT_TRUE(world->RunUntil([&] { return Dialog()->GetState() == DialogState::Controllable; }, 60));
  }
};

}  // namespace menus_test
