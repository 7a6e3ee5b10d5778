#pragma once
#include "engine/core/Component.h"

namespace game {

// When it starts on a screen wider than 2:3, scales its object by
// (H / W) / 1.5 in all three axes (a 3:4 screen gives about 0.889);
// otherwise changes nothing.
class ObjectScaleCorrector : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
