#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/net/HttpClient.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/PlayerQuestManager.h"
#include "game/data/SaveRecords.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/Fader.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/home/Scene_HomeMenu.h"
#include "tests/tutorial/TutorialTestWorld.h"

namespace home_test {

using HomeState = game::Scene_HomeMenu::STATE;
using Scene = game::SceneControl::SCENE;

// The home scene as the game enters it after the tutorial: a save that owns
// familiar 100 with its start loadout, the tutorial finished, and the shutter
// closed. Frames run as a headless run's do; Walk taps through what a
// player taps through (the story balloons, a familiar's presentation, the
// reward popups) and waits for the transfers under way.
struct HomeRig : tutorial_test::TutorialWorld {
  HomeRig() {
    game::SaveData& s = save();
    s.userData.tutorialState = game::TutorialState::Finished;
    s.playerEquipmentList.AddPlayerEquipment(game::PlayerEquipment{});
    s.tsukaimaData.AddTsukaima(*world, 100);
    s.playerEquipmentList.currentTsukaima = 100;
  }

  game::Scene_HomeMenu* home() { return Find<game::Scene_HomeMenu>("HomeMenu"); }
  HomeState State() { return home() != nullptr ? home()->CurrentState() : HomeState::NONE; }

  // The Home groups already played (no group is then due for a new player).
  void Played(std::vector<int> groups) { save().eventTalkData.playedEventList = std::move(groups); }
  void Result(int area_id, int clear_state) {
    game::PlayerQuestManager::AddAreaData(*world, game::QuestAreaData{.play_count = 1,
                                                                      .win_count = clear_state >= 2 ? 1 : 0,
                                                                      .area_id = area_id,
                                                                      .clear_state = clear_state});
  }
  // Replaces the shipped rows of a master table, one row's fields changed.
  void PatchRow(const std::string& table, int mst_id, const nlohmann::json& patch) {
    std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/" + table + ".json");
    nlohmann::json rows = nlohmann::json::parse(in);
    for (auto& r : rows)
      if (r["mst_id"] == mst_id) r.update(patch);
    ASSERT_TRUE(world->State<game::MasterTables>().SetMaster(table, rows.dump())) << table;
  }

  // Closes the shutter as the scene before leaves it and enters the home.
  bool EnterHome() {
    game::Fader::FadeOut(*world);
    Frames(game::Fader::FADECOMP_FRAME + 2);
    return Enter(Scene::HOMEMENU) && home() != nullptr;
  }
  bool EnterHomeAndSettle(int max_frames = 600) {
    return EnterHome() && Walk([&] { return State() == HomeState::CONTROLABLE; }, max_frames);
  }

  template <class D>
  D* Open() {
    game::DialogRoot* root = game::DialogRoot::Instance(*world);
    if (root == nullptr) return nullptr;
    std::vector<D*> found;
    root->object().GetComponentsInChildren<D>(found, false);
    return found.empty() ? nullptr : found.front();
  }
  engine::SceneObject* Live(const std::string& path) {
    engine::SceneObject* o = world->Find(path);
    return o != nullptr && !o->IsBeingDestroyed() && o->activeInHierarchy() ? o : nullptr;
  }
  // One frame; a shown balloon page, familiar presentation's OK or reward
  // popup is tapped now and then, as a player does.
  void Step() {
    if (frames % 20 == 0) {
      if (engine::SceneObject* balloon = world->Find("TalkLayer/EventTalkController/Baloon"))
        for (engine::SceneObject* c : balloon->children())
          if (engine::SceneObject* area = c->Find("TapArea"); area && area->activeInHierarchy())
            return Tap(*area);
      if (engine::SceneObject* ok = Live("TsukaimaGet/Panel/OKButton")) return Tap(*ok);
      if (auto* r = Open<game::RewardDialog>(); r && tap_rewards)
        return Tap(*r->object().Find("Panel/ButtonOK"));
    }
    Frame();
    engine::HttpClient& http = engine::HttpClient::Of(*world);
    if (http.ActiveCount() > 0) http.Wait(5);
  }
  bool Walk(const std::function<bool()>& pred, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
      if (pred()) return true;
      Step();
      if (each) each();
    }
    return pred();
  }
  // Taps a widget under the home's root ("HomeMenuRoot/ButtonBattle").
  void TapHome(const std::string& path) {
    engine::SceneObject* o = world->Find("HomeMenu/" + path);
    ASSERT_NE(o, nullptr) << path;
    Tap(*o);
  }
  void NoErrorLogged() {
    for (const auto& e : world.log.Entries())
      if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
  }

  bool tap_rewards = true;
  std::function<void()> each;
};

}  // namespace home_test
