/*
 * Gives the level-up tests a game world, a save they can fill and the window opened on one
 * familiar. Own and Hold come before Open, so that the window starts from those levels and
 * amounts. Afterwards the path helpers tap and read the window by object path, while window gives
 * direct access to its state.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/GlobalData.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/menus/equipment/EquipmentLvUpTsukaima.h"
#include "tests/story/TalkTestWorld.h"

namespace lvup_test {

// Stands where the equipment dialog stands: it opens windows by template
// name for itself.
class Opener : public engine::Component {};

// A game World whose save holds what a test gives it, and the level-up
// window opened by template name as the equipment dialog opens it.
struct LvUpRig {
  LvUpRig() {
    engine::SceneObject* o = w->CreateObject("Opener");
    opener = o->AddComponent<Opener>();
  }
  game::SaveData& save() { return w->State<game::GlobalData>().SaveData; }
  // Adds the familiar and then overwrites its levels. The record is used without a null check, so
  // the id must be one that AddTsukaima accepts.
  game::UserTsukaima* Own(int id, int vital, int attack, int defense) {
    save().tsukaimaData.AddTsukaima(*w, id);
    game::UserTsukaima* u = game::TsukaimaManager::GetUserTsukaima(*w, id);
    u->level_vital = vital;
    u->level_attack = attack;
    u->level_defense = defense;
    // The total is stored apart from the three levels, so it is set here to their sum: 50, 50 and
    // 50 give 150.
    u->level = vital + attack + defense;
    return u;
  }
  void Hold(int item_id, int amount) { save().itemData.AddItem(*w, item_id, amount); }

  // Opens the window for the familiar and runs until it has started.
  game::EquipmentLvUpTsukaima* Open(int tsukaima_id) {
    game::PrefabFactory::CreateFor(*opener, "EquipmentTsukaimaLvUp",
                                   game::PrefabFactory::PrefabType::Equipment,
                                   [this, tsukaima_id](Opener&, engine::SceneObject* created) {
                                     ASSERT_NE(created, nullptr);
                                     window = created->GetComponent<game::EquipmentLvUpTsukaima>();
                                     ASSERT_NE(window, nullptr);
                                     window_object = engine::Ref<engine::SceneObject>(created);
                                     // The id and the callback are set as soon as the object
                                     // exists, before Open runs its 20 further frames.
                                     window->SetTsukaimaID(tsukaima_id);
                                     window->SetCallback([this] { ++callbacks; });
                                   });
    EXPECT_TRUE(w.Until([&] { return window != nullptr; }, 10));
    w.Frames(20);  // the opening animation ends
    return window;
  }
  engine::SceneObject* Find(const std::string& path) const {
    engine::SceneObject* root = window_object.Get();
    engine::SceneObject* o = root != nullptr ? root->Find(path) : nullptr;
    // A wrong path is recorded as a failure here, so Shown and Clickable cannot return false for a
    // mistyped path without the test failing.
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  std::string Text(const std::string& path) const {
    engine::SceneObject* o = Find(path);
    engine::Text* t = o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
    return t != nullptr ? t->text : "<none>";
  }
  bool Shown(const std::string& path) const {
    engine::SceneObject* o = Find(path);
    // Looks at the whole chain of parents, so an active object under a hidden one counts as not
    // shown.
    return o != nullptr && o->activeInHierarchy();
  }
  bool Clickable(const std::string& path) const {
    engine::SceneObject* o = Find(path);
    engine::Button* b = o != nullptr ? o->GetComponent<engine::Button>() : nullptr;
    return b != nullptr && b->IsInteractable();
  }
  void Tap(const std::string& path) {
    if (engine::SceneObject* o = Find(path)) w.Tap(*o);
  }
  void TapTimes(const std::string& path, int n) {
    // Looks the object up again and sends a separate tap each time, so a button that turns off
    // midway ignores the rest.
    for (int i = 0; i < n; ++i) Tap(path);
  }

  story_test::TalkWorld w;
  Opener* opener = nullptr;
  game::EquipmentLvUpTsukaima* window = nullptr;
  // Turns false when the window object is destroyed, which is how a test waits for the close.
  engine::Ref<engine::SceneObject> window_object;
  int callbacks = 0;
};

}  // namespace lvup_test
