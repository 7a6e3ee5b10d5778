#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "game/frame/ads/VYRAds.h"
#include "tests/support/TestWorld.h"

namespace frame_test {

inline constexpr const char* kView = "AppBase/AdsView/";

// The advert widgets of the initial scene, as its scene control holds them.
struct InitialSceneAds : ::testing::Test {
  testing_support::GameWorld w;
  game::VYRAds* ads = nullptr;
  // Starts the initial scene and takes its advert widgets.
  void SetUp() override;
  engine::SceneObject* At(const std::string& path) { return w->Find(kView + path); }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = At(path);
    return o != nullptr && o->activeSelf();
  }
  // The text at this path, or "<none>".
  std::string TextAt(const std::string& path);
};

}  // namespace frame_test
