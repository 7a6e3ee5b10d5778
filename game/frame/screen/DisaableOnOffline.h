#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// A control that needs the game server: when it starts in an offline run,
// target is hidden. Going offline later changes nothing.
class DisaableOnOffline : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DisaableOnOffline>& t);
  engine::Ref<engine::SceneObject> target;

  void Start() override;
};

}  // namespace game
