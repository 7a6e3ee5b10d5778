#pragma once
#include "engine/core/Component.h"

namespace game {

// The notch cover: hides its own object when it wakes, always.
class IPhoneXNotch : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace game
