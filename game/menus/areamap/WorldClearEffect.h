#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

// The banner of a cleared world: the selected world's name. Without the
// world's row the text stays as designed.
class WorldClearEffect : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<WorldClearEffect>& t);

  engine::Ref<engine::Text> world_name;

  void Start() override;
};

}  // namespace game
