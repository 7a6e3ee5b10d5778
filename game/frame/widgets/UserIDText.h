#pragma once
#include "engine/core/Component.h"

namespace game {

// Shows "User ID : " and the saved account id in the text widget of its object.
class UserIDText : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
