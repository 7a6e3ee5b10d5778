#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/EnemyLifeGaugeBase.h"

namespace game {

// The small HP gauge of an ordinary enemy. While Active it follows its
// enemy every rendered frame, at the sum of the enemy's ground, lunge and
// height nodes (it ignores the stun shake). It lives under the factory's
// root, in battle units.
class ZakoLifeGauge : public EnemyLifeGaugeBase {
 public:
  static void Describe(engine::TypeBuilder<ZakoLifeGauge>& t);

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> disp_root;  // scaled by SetVisible (this object when empty)

  // Active, shown, visible, grown in over 0.5 s, bars at the enemy's HP,
  // placed over the enemy.
  void Init(EnemyObject* enemy) override;
  // The display node at scale one (true) or zero (false).
  void SetVisible(bool visible) override;
  void Update() override;

 private:
  void Follow();
};

}  // namespace game
