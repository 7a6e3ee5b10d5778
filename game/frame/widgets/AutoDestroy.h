#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// Destroys its object delay seconds (scaled time) after each enabling.
class AutoDestroy : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<AutoDestroy>& t);
  float delay = 0;  // seconds, scaled time

  void OnEnable() override;

 private:
  engine::Routine DestroyLater();
};

}  // namespace game
