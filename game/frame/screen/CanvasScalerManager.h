#pragma once
#include "engine/core/Component.h"

namespace game {

// When it starts on a screen wider than 2:3, switches the canvas scaler of
// its object to the 640x960 reference matched by height; otherwise changes
// nothing. Later screen changes are not followed.
class CanvasScalerManager : public engine::Component {
 public:
  void Start() override;

  // The screen's width over its height, as 32-bit reals, is above 0.6666667.
  static bool IsWideScreen(engine::World& world);
};

}  // namespace game
