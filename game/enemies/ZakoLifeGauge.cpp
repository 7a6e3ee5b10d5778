#include "game/enemies/ZakoLifeGauge.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyObject.h"

namespace game {

void ZakoLifeGauge::Init(EnemyObject* enemy) {
  Begin(enemy);
  Follow();
  updateGauge();
}

void ZakoLifeGauge::SetVisible(bool visible) {
  engine::SceneObject* node = disp_root.Get() != nullptr ? disp_root.Get() : &object();
  const float s = visible ? 1.0f : 0.0f;
  node->SetLocalScale({s, s, s});
}

void ZakoLifeGauge::Follow() {
  const EnemyObject* enemy = enemy_.Get();
  if (enemy == nullptr) return;
  const engine::Vec3 ground = enemy->GetGlobalPosition();
  const engine::Vec3 lunge =
      enemy->attack_position ? enemy->attack_position->LocalPosition() : engine::Vec3{};
  const engine::Vec3 height = enemy->GetHighPosition();
  object().SetLocalPosition(
      {ground.x + lunge.x + height.x, ground.y + lunge.y + height.y, object().LocalPosition().z});
}

void ZakoLifeGauge::Update() {
  EnemyLifeGaugeBase::Update();
  if (state_ == State::Active) Follow();
}

void ZakoLifeGauge::Describe(engine::TypeBuilder<ZakoLifeGauge>& t) {
  t.Base<EnemyLifeGaugeBase>().Field("disp_root", &ZakoLifeGauge::disp_root);
}

}  // namespace game
