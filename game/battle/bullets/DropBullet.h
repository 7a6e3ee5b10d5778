#pragma once
#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A drop that flies off in a random heading at move_speed, arcing along
// drop_curve x drop_height for drop_frame steps, then lies still on the
// ground until its residualFrame.
class DropBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<DropBullet>& t);

  // ---- Designer fields ----
  float move_speed = 0;  // world units per step
  int drop_frame = 0;    // steps of the arc; 0 or less: at the curve's end at once
  engine::Curve drop_curve;
  float drop_height = 0;  // world units at a curve value of 1

  // The common start, a heading drawn from 0 to 360 degrees, speed move_speed.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  void updateControllable() override;
};

}  // namespace game
