#pragma once
#include "engine/core/Component.h"

namespace game {

// A control that waits for the end of the tutorial: when it starts, unless
// the saved tutorial state is Finished, it hides its own object.
class DisactiveOnTutorial : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
