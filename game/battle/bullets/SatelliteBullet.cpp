#include "game/battle/bullets/SatelliteBullet.h"

#include <cmath>

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletSteps.h"
#include "game/data/MstBattleRecords.h"

namespace game {

void SatelliteBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                           BattleObject* follow, std::int64_t forced_id) {
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
  degree_ = 0;
  speed_ = 0;
  start_pos_x_ = px;
  start_pos_y_ = py;
}

void SatelliteBullet::updateControllable() {
  using namespace bullet_steps;
  const int residual = mst_bullet_ != nullptr ? mst_bullet_->residualFrame : 0;
  const float d =
      min_distance + Share(distance_curve, PhaseRatio(frameCount, residual)) * (max_distance - min_distance);
  const float angle = start_angle + move_direction * (PhaseRatio(frameCount, satellite_frame) * 360.0f);
  const float rad = angle * kDegToRad;
  x = start_pos_x_ + d * std::cos(rad);
  y = start_pos_y_ + d * std::sin(rad);
  CommonBullet::updateControllable();
}

void SatelliteBullet::Describe(engine::TypeBuilder<SatelliteBullet>& t) {
  t.Base<CommonBullet>()
      .Field("satellite_frame", &SatelliteBullet::satellite_frame)
      .Field("min_distance", &SatelliteBullet::min_distance)
      .Field("max_distance", &SatelliteBullet::max_distance)
      .Field("start_angle", &SatelliteBullet::start_angle)
      .Field("move_direction", &SatelliteBullet::move_direction)
      .Field("distance_curve", &SatelliteBullet::distance_curve);
}

}  // namespace game
