#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MenuGameData.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/SaveRecords.h"
#include "game/frame/Fader.h"
#include "game/frame/SceneControl.h"
#include "game/menus/areamap/AreaSelectController.h"
#include "game/menus/areamap/AreaSelectIcon.h"
#include "game/menus/areamap/AreaSelectRoad.h"
#include "tests/support/TestWorld.h"

namespace menus_test {

using MapState = game::AreaSelectController::STATE;

// The area map scene as the game loads it, on the demo master rows, for a
// save that owns familiar 100 and its start loadout. The shutter is closed
// when the map loads, as a battle leaves it.
class AreaMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::Scene_BattleDirectStart::StartUp(*world));
    game::SaveData& s = save();
    s.playerEquipmentList.AddPlayerEquipment(game::PlayerEquipment{});
    s.tsukaimaData.AddTsukaima(*world, 100);
    s.playerEquipmentList.currentTsukaima = 100;
  }

  game::SaveData& save() { return world->State<game::GlobalData>().SaveData; }
  game::GlobalData& global() { return world->State<game::GlobalData>(); }
  game::MenuGameData& menu() { return game::MenuGameData::Instance(*world); }

  // A saved result of an area.
  void Result(int area_id, int clear_state, int jewel_max = 0) {
    game::PlayerQuestManager::AddAreaData(*world, game::QuestAreaData{.play_count = 1,
                                                                      .win_count = clear_state >= 2 ? 1 : 0,
                                                                      .area_id = area_id,
                                                                      .clear_state = clear_state,
                                                                      .jewel_max = jewel_max});
  }
  // The selection a battle of the area leaves: its world and quest, the
  // area and its clear_state before the battle.
  void CameFrom(int world_id, int quest_id, int area_id, int state_before) {
    menu().SelectedWorldID = world_id;
    menu().SelectedQuestID = quest_id;
    menu().SelectedAreaID = area_id;
    menu().SelectedAreaClearState = state_before;
  }

  // Loads the map behind a closed shutter; runs until the map has been
  // built and its shutter starts opening (state CONTROLABLE).
  void OpenMap() {
    game::Fader::FadeOut(*world);
    world->RunFrames(game::Fader::FADECOMP_FRAME + 1);
    game::SceneControl::SetNowScene(*world, game::SceneControl::SCENE::SELECTAREA);
    ASSERT_TRUE(
        world->RunUntil([&] { return Map() != nullptr && Map()->State() == MapState::CONTROLABLE; }, 120))
        << "the map never opened";
  }
  // OpenMap, then until the opening routine has let input through.
  void OpenMapAndSettle(int max_frames = 1200) {
    OpenMap();
    ASSERT_TRUE(world->RunUntil([&] { return !Blocked(); }, max_frames)) << "input stays blocked";
  }

  game::AreaSelectController* Map() {
    engine::SceneObject* root = world->Find("SelectArea");
    return root ? root->GetComponent<game::AreaSelectController>() : nullptr;
  }
  bool Blocked() {
    engine::SceneObject* blocker = Map() ? Map()->restrict_input.Get() : nullptr;
    return blocker != nullptr && blocker->activeInHierarchy();
  }
  game::AreaSelectIcon* Icon(int index) {
    const auto& list = Map()->IconList();
    return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].Get() : nullptr;
  }
  game::AreaSelectRoad* Road(int index) {
    const auto& list = Map()->RoadList();
    return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].Get() : nullptr;
  }

  // Touches the middle of an object's rectangle on the screen and lets go
  // two frames later, as a finger does.
  void Tap(const engine::SceneObject& target) {
    const auto* rect = target.GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << target.Path();
    const auto screen = engine::UiSystem::Of(*world).ScreenRect(*rect);
    ASSERT_TRUE(screen.has_value()) << target.Path();
    engine::Input& input = engine::Input::Of(*world);
    input.Press(0, {screen->x + screen->width / 2, screen->y + screen->height / 2});
    world->RunFrames(2);
    input.Release(0);
    world->RunFrames(2);
  }
  void TapButton(const char* path) {
    engine::SceneObject* b = world->Find(std::string("SelectArea/") + path);
    ASSERT_NE(b, nullptr) << path;
    Tap(*b);
  }
  void TapArea(int index) {
    game::AreaSelectIcon* icon = Icon(index);
    ASSERT_NE(icon, nullptr) << "area " << index;
    ASSERT_NE(icon->button.Get(), nullptr);
    Tap(icon->button.Get()->object());
  }

  // Replaces the shipped rows of a master table, one row's fields changed.
  void PatchRow(const std::string& table, int mst_id, const nlohmann::json& patch) {
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
    nlohmann::json rows = nlohmann::json::parse(in);
    for (auto& r : rows)
      if (r["mst_id"] == mst_id) r.update(patch);
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(table, rows.dump())) << table;
  }

  // The first live object of that name anywhere in the tree, or null.
  engine::SceneObject* FindNamed(const std::string& name) {
    std::function<engine::SceneObject*(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
      if (o->name() == name && !o->IsBeingDestroyed()) return o;
      for (engine::SceneObject* c : o->children())
        if (engine::SceneObject* hit = walk(c)) return hit;
      return static_cast<engine::SceneObject*>(nullptr);
    };
    for (engine::SceneObject* r : world->roots())
      if (engine::SceneObject* hit = walk(r)) return hit;
    return nullptr;
  }

  testing_support::GameWorld world;
};

}  // namespace menus_test
