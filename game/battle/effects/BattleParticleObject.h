#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// One pooled particle effect of the battle: its particle systems hang under
// a ground node and a height node below it. The effect is never cloned; each
// use moves the nodes and emits one particle from every system, so any
// number of hits can show it in one frame.
class BattleParticleObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleParticleObject>& t);

  // Places the ground node at local (x, y, 0) and the height node at local
  // (0, high, 0), then every particle system emits one particle. A missing
  // node is left out; the systems still emit.
  void Emit(float x, float y, float high);

  // The effect's name once pooled; empty before.
  std::string prefabName;

  // ---- Designer fields ----
  std::vector<engine::Ref<engine::ParticleSystem>> particles;  // the systems that emit
  engine::Ref<engine::SceneObject> global_position;            // the ground node
  engine::Ref<engine::SceneObject> higher_position;            // child of it: the height offset
};

}  // namespace game
