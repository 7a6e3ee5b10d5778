#pragma once
#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A hopping, spinning bullet: it flies off in a random heading at
// renga_move_speed with a random picture turn, its height following
// renga_hop_curve x hop_hight over renga_hop_frame steps.
class JumpingBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<JumpingBullet>& t);

  // ---- Designer fields ----
  float renga_move_speed = 0;  // world units per step
  int renga_hop_frame = 0;     // steps the curve runs over; 0 or less: at its end at once
  engine::Curve renga_hop_curve;
  float hop_hight = 0;  // world units at a curve value of 1
  float rot_speed = 0;  // degrees of picture turn per step

  // The common start, a heading and a picture turn each drawn from 0 to 360
  // degrees, speed renga_move_speed.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  void updateControllable() override;
};

}  // namespace game
