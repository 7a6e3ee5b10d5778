#pragma once
#include "game/frame/AppScene.h"

namespace game {

// The relay scene that opens the area map afresh: the scene control loads a
// scene only when the requested one differs from the last loaded, so the area
// map reopens itself by passing through here. It requests the area map as it
// wakes and touches nothing else.
class Scene_ToSpEnemy : public AppScene {
 public:
  void Awake() override;
};

}  // namespace game
