#pragma once
#include "engine/core/Component.h"

namespace game {

// Destroys its object delay seconds (scaled time) after each enabling.
class AutoDestroy : public engine::Component {
 public:
  float delay = 0;  // seconds, scaled time

  void OnEnable() override;

 private:
  engine::Routine DestroyLater();
};

}  // namespace game
