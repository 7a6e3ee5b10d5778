#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class Text;
}

namespace game {

// The count of presents waiting, on the home's present button. It is
// written when it starts and whenever the list becomes empty or stops being
// empty; a new count that keeps the list non-empty leaves the number shown.
class PresentBadge : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PresentBadge>& t);

  engine::Ref<engine::Text> amount;
  engine::Ref<engine::SceneObject> badge_root;

  void Start() override;
  void Update() override;
  void Refresh();
  bool IsActive() const { return is_active_; }

 private:
  bool is_active_ = false;
};

}  // namespace game
