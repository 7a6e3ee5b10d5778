#pragma once
#include "game/frame/AppScene.h"

namespace game {

// Controller of the initial scene: loads every built-in master table while it
// wakes, then requests the title on every fixed step.
class Scene_Init : public AppScene {
 public:
  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
