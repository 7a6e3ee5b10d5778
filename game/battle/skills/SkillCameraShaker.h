#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

// A screen shake placed on a skill timeline: on every rendered frame while
// the component is enabled (the timeline enables it for the span of the
// shake) it asks the battle scene for a shake with its values. A running
// shake at least as strong goes on, so an enabled shaker shakes again only
// once its last shake has run out.
class SkillCameraShaker : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<SkillCameraShaker>& t);
  // Designer fields.
  float max_shake = 0;  // magnitude in world units
  int duration = 0;     // fixed steps
  bool horizontal = false;
  bool vertical = false;

  void Update() override;
};

}  // namespace game
