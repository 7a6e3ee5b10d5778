#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/frame/SceneControl.h"
#include "tests/story/TalkTestWorld.h"

namespace tutorial_test {

// The game World after its initial scene, run frame by frame with the wall
// clock moving with the frames; a scene of the chain is entered as the game
// enters it, through the scene control.
struct TutorialWorld : story_test::TalkWorld {
  game::SaveData& save() { return world->State<game::GlobalData>().SaveData; }
  // Requests the scene and runs until it is current (its controller awake).
  bool Enter(game::SceneControl::SCENE scene) {
    const std::string name(game::SceneControl::sceneName[static_cast<int>(scene)]);
    game::SceneControl::SetNowScene(*world, scene);
    return Until([&] { return world->CurrentSceneName() == name; }, 30);
  }
  // Runs until the scene is requested (not yet loaded).
  bool UntilRequested(game::SceneControl::SCENE scene, int max_frames) {
    return Until([&] { return game::SceneControl::nowScene(*world) == scene; }, max_frames);
  }
  template <class T>
  T* Find(const char* path) {
    engine::SceneObject* o = world->Find(path);
    return o != nullptr ? o->GetComponent<T>() : nullptr;
  }
};

}  // namespace tutorial_test
