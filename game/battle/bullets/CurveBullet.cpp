/*
 * Bends a common bullet's flight by changing its heading just before the common step, so that step
 * already moves along the new heading.
 */
#include "game/battle/bullets/CurveBullet.h"

#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace game {

void CurveBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                       BattleObject* follow, std::int64_t forced_id) {
  add_degree_ = 0;
  curve_degree_ = has_updated_curve_degree_ ? updated_curve_degree_ : curve_degree;
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
  // From here on, a SetCurveDegree call waits for the next Init.
  has_updated_curve_degree_ = false;
}

void CurveBullet::SetCurveDegree(float degree_per_step) {
  has_updated_curve_degree_ = true;
  updated_curve_degree_ = degree_per_step;
}

void CurveBullet::updateControllable() {
  // Tested before turning, so the total can pass curve_max: 20 a step against 90 turns five times,
  // to 100. Clockwise turns count too.
  if (add_degree_ < curve_max) {
    degree_ += curve_degree_;
    add_degree_ += std::fabs(curve_degree_);
  }
  CommonBullet::updateControllable();
}

void CurveBullet::Describe(engine::TypeBuilder<CurveBullet>& t) {
  t.Base<CommonBullet>()
      .Field("curve_degree", &CurveBullet::curve_degree)
      .Field("curve_max", &CurveBullet::curve_max);
}

}  // namespace game
