#include "game/enemies/TintedEnemy.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyFactory.h"

namespace game {

void TintedEnemy::OnDamage(BulletObject*) {
  if (const EnemyFactory* f = EnemyFactory::Instance(world())) SetMaterial(&f->damage_material);
  tints_.damage_cnt = damage_fade;
}

void TintedEnemy::SetBuff(int group_id) {
  EnemyObject::SetBuff(group_id);
  if (const engine::Material* m =
          tints_.StartBuffGroup(world(), EnemyFactory::Instance(world()), group_id, buff_fade, debuff_fade))
    SetMaterial(m);
}

void TintedEnemy::StartBadStatusPoison() {
  EnemyObject::StartBadStatusPoison();
  if (const EnemyFactory* f = EnemyFactory::Instance(world())) SetMaterial(&f->poison_material);
}
void TintedEnemy::EndBadStatusPoison() {
  EnemyObject::EndBadStatusPoison();
  BackToMaterial();
}
void TintedEnemy::StartBadStatusParalyze() {
  EnemyObject::StartBadStatusParalyze();
  if (const EnemyFactory* f = EnemyFactory::Instance(world())) SetMaterial(&f->paralyze_material);
}
void TintedEnemy::EndBadStatusParalyze() {
  EnemyObject::EndBadStatusParalyze();
  BackToMaterial();
}

void TintedEnemy::BackToMaterial() {
  const EnemyFactory* f = EnemyFactory::Instance(world());
  if (f == nullptr) return;
  SetMaterial(&tints_.Current(*f, isPoison, isParalyze));
}

void TintedEnemy::SetMaterial(const engine::Material* material) {
  material_ = material;
  if (material != nullptr) ShowMaterial(*material);
}

void TintedEnemy::updateDead() {
  StepDeathFall(*this, fall_, dead_bound, dead_bound_frame, dead_high_max, fall_speed);
}

void TintedEnemy::Describe(engine::TypeBuilder<TintedEnemy>& t) {
  using T = TintedEnemy;
  t.Base<EnemyObject>()
      .Field("damage_fade", &T::damage_fade)
      .Field("buff_fade", &T::buff_fade)
      .Field("debuff_fade", &T::debuff_fade)
      .Field("dead_speed", &T::dead_speed)
      .Field("dead_high_max", &T::dead_high_max)
      .Field("dead_bound", &T::dead_bound)
      .Field("dead_bound_frame", &T::dead_bound_frame)
      .Field("fall_speed", &T::fall_speed);
}

}  // namespace game
