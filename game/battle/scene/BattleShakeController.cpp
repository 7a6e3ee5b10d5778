#include "game/battle/scene/BattleShakeController.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/map/BattleMapController.h"

namespace game {

void BattleShakeController::Shake(float magnitude, int duration, bool horizontal, bool vertical) {
  if (is_shake_ && magnitude_ >= magnitude) return;
  duration_ = duration;
  shake_cnt_ = 0;
  magnitude_ = magnitude;
  is_shake_ = true;
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void BattleShakeController::updatePosition(float x, float y) {
  if (engine::SceneObject* target = shake_target.Get()) target->SetLocalPosition({x, y, 0});
  if (BattleMapController* map = BattleMapController::Instance(world())) map->SetShake({x, y, 0});
}

void BattleShakeController::FixedUpdate() {
  if (!is_shake_) return;
  if (shake_cnt_ >= duration_) {
    is_shake_ = false;
    updatePosition(0, 0);
    return;
  }
  // Both draws always happen, so the random sequence does not depend on the axes.
  const float first = world().random().Range(-100.0f, 100.0f);
  const float second = world().random().Range(-100.0f, 100.0f);
  // duration_ > shake_cnt_ >= 0 here, so the division is safe.
  const float d = shake_decay.Evaluate(static_cast<float>(shake_cnt_) / static_cast<float>(duration_));
  const float x = horizontal_ ? d * first * 0.01f * magnitude_ : 0.0f;
  const float y = vertical_ ? d * second * 0.01f * magnitude_ : 0.0f;
  updatePosition(x, y);
  ++shake_cnt_;
}

void BattleShakeController::Describe(engine::TypeBuilder<BattleShakeController>& t) {
  t.Field("shake_target", &BattleShakeController::shake_target)
      .Field("shake_decay", &BattleShakeController::shake_decay);
}

}  // namespace game
