#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Text;
}

namespace game {

// The banner of a cleared quest: the selected quest's name. Without the
// quest's row the text stays as designed; the template's own animation
// takes it off the screen.
class QuestClearEffect : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<QuestClearEffect>& t);

  engine::Ref<engine::Text> world_name;

  void Start() override;
};

}  // namespace game
