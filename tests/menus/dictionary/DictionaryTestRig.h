/*
 * Gives the dictionary tests a game world, an opener component and helpers to open the window, tap
 * in it and read its texts. A test first changes the save through save() or Defeated, then calls
 * Open, which runs frames until the window exists, and only then uses Find, Tap or ShowMonsters.
 * Root and Roots reach windows that are separate root objects, such as the detail window.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/frame/PrefabFactory.h"
#include "game/menus/dictionary/DictionaryWindow.h"
#include "tests/story/TalkTestWorld.h"

namespace dictionary_test {

// Stands where the home menu stands: it opens the dictionary by template
// name for itself.
class Opener : public engine::Component {};

struct DictionaryRig {
  DictionaryRig() { opener = w->CreateObject("Opener")->AddComponent<Opener>(); }
  game::SaveData& save() { return w->State<game::GlobalData>().SaveData; }
  void Defeated(int enemy_id, int count) {
    game::EnsureMap(save().battleData.enemyDefeatCountList)[enemy_id] = count;
  }

  // Opens a dictionary and runs until it has started.
  game::DictionaryWindow* Open() {
    // Cleared first, because after an earlier opening the old pointer would end the wait below at
    // once.
    window = nullptr;
    game::PrefabFactory::CreateFor(*opener, "Dictionary", game::PrefabFactory::PrefabType::Dialog,
                                   [this](Opener&, engine::SceneObject* created) {
                                     ASSERT_NE(created, nullptr);
                                     window = created->GetComponent<game::DictionaryWindow>();
                                     ASSERT_NE(window, nullptr);
                                     window_object = engine::Ref<engine::SceneObject>(created);
                                     // The count runs on over several openings, and the callback
                                     // holds this rig's address, so the rig must outlive the
                                     // window.
                                     window->SetFinishEvent([this] { ++finished; });
                                   });
    // EXPECT and not ASSERT, as gtest's fatal checks cannot be used in a function that returns a
    // value; callers test the result for null.
    EXPECT_TRUE(w.Until([&] { return window != nullptr; }, 10));
    w.Frames(20);
    return window;
  }
  engine::SceneObject* Find(const std::string& path) const {
    engine::SceneObject* root = window_object.Get();
    engine::SceneObject* o = root != nullptr ? root->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  void Tap(const std::string& path) {
    if (engine::SceneObject* o = Find(path)) w.Tap(*o);
  }
  // The monster tab, and the frame its list starts on.
  void ShowMonsters() {
    Tap("Panel/Tabs/TabMonster");
    w.Frames(2);
  }
  // The first root object of that name, or null.
  engine::SceneObject* Root(const std::string& name) const {
    for (engine::SceneObject* r : w.world.world->roots())
      if (r->name() == name && !r->IsBeingDestroyed()) return r;
    return nullptr;
  }
  int Roots(const std::string& name) const {
    int n = 0;
    for (engine::SceneObject* r : w.world.world->roots())
      if (r->name() == name && !r->IsBeingDestroyed()) ++n;
    return n;
  }
  static std::string Text(engine::SceneObject* o, const std::string& path) {
    engine::SceneObject* t = o != nullptr ? o->Find(path) : nullptr;
    engine::Text* text = t != nullptr ? t->GetComponent<engine::Text>() : nullptr;
    // The marker keeps a missing label apart from an empty one, so a comparison with "" fails when
    // the path is wrong.
    return text != nullptr ? text->text : "<none>";
  }

  story_test::TalkWorld w;
  Opener* opener = nullptr;
  game::DictionaryWindow* window = nullptr;
  // Tells whether the window still lives; the plain window pointer is not cleared when the window
  // closes.
  engine::Ref<engine::SceneObject> window_object;
  int finished = 0;
};

}  // namespace dictionary_test
