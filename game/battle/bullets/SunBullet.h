#pragma once
#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A slowing sun that throws sparks: every create_interval steps while its
// own speed is at most creatable_speed it releases create_num_at_once
// bullets create_bullet_id at create_bullet_distance (times its scale) in
// random headings, each accelerating from create_bullet_first_speed by
// create_bullet_mul_speed per step. Its scale follows curve_scale over its
// residualFrame steps.
class SunBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<SunBullet>& t);

  // ---- Designer fields ----
  int create_bullet_id = 0;
  int create_num_at_once = 1;
  float create_bullet_first_speed = 0.025f;  // world units per step
  float create_bullet_mul_speed = 1.015f;    // speed factor per step of each spark
  int create_interval = 4;                   // steps; 0 fires at frameCount 0 only
  engine::Curve curve_scale;                 // scale over 0..1 of its life
  float creatable_speed = 0.7f;              // sparks fly only at this speed or slower
  float create_bullet_distance = 112;        // world units from the centre at scale 1

  void updateControllable() override;
  // Whether sparks fly at the current frameCount (speed aside).
  bool IsCreateStep() const;
};

}  // namespace game
