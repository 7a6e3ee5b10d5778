#pragma once
#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A bullet circling the point where it started: one turn takes
// satellite_frame steps, its distance runs from min_distance to max_distance
// along distance_curve over its residualFrame steps. Its own speed is 0.
class SatelliteBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<SatelliteBullet>& t);

  // ---- Designer fields ----
  int satellite_frame = 0;   // steps of one turn; 0 or less: every step at the end of a turn
  float min_distance = 0;    // world units
  float max_distance = 0;    // world units
  float start_angle = 0;     // degrees
  float move_direction = 0;  // 1 counter-clockwise, -1 clockwise
  engine::Curve distance_curve;

  // The common start, then heading and speed 0; the centre is the start.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  void updateControllable() override;

  float StartPosX() const { return start_pos_x_; }
  float StartPosY() const { return start_pos_y_; }

 private:
  float start_pos_x_ = 0;
  float start_pos_y_ = 0;
};

}  // namespace game
