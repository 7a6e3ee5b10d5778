/*
 * Shows the effect again by moving its two nodes and then emitting one particle per system; the
 * move comes first so that the new particles start from the new place.
 */
#include "game/battle/effects/BattleParticleObject.h"

#include "engine/draw/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void BattleParticleObject::Emit(float x, float y, float high) {
  if (engine::SceneObject* g = global_position.Get()) g->SetLocalPosition({x, y, 0});
  // Relative to the ground node, hence the zero x.
  if (engine::SceneObject* h = higher_position.Get()) h->SetLocalPosition({0, high, 0});
  for (const auto& p : particles)
    if (engine::ParticleSystem* system = p.Get()) system->Emit(1);
}

void BattleParticleObject::Describe(engine::TypeBuilder<BattleParticleObject>& t) {
  t.Field("particles", &BattleParticleObject::particles)
      .Field("global_position", &BattleParticleObject::global_position)
      .Field("higher_position", &BattleParticleObject::higher_position);
}

}  // namespace game
