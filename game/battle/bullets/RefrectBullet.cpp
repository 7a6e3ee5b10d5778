/*
 * Moves by a stored step vector instead of speed and heading, and handles the time limit, scene
 * limit, picture rotation and frameCount itself, as the common step is never called.
 */
#include "game/battle/bullets/RefrectBullet.h"

#include <cmath>

#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletSteps.h"
#include "game/data/MstBattleRecords.h"

namespace game {

void RefrectBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                         BattleObject* follow, std::int64_t forced_id) {
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
  add_x_ = 0;
  add_y_ = 0;
  refrect_count_ = 0;
}

void RefrectBullet::SetStepVector() {
  // Speed 5 at 90 degrees gives about (0, 5). Each setter recomputes from both values, so their
  // order does not matter, and either one restores the full count of bounces.
  const float rad = degree_ * bullet_steps::kDegToRad;
  add_x_ = std::cos(rad) * speed_;
  add_y_ = std::sin(rad) * speed_;
  refrect_count_ = 0;
}

void RefrectBullet::SetFirstSpeed(float s) {
  CommonBullet::SetFirstSpeed(s);
  SetStepVector();
}

void RefrectBullet::SetFirstDegree(float degree) {
  CommonBullet::SetFirstDegree(degree);
  SetStepVector();
}

void RefrectBullet::updateControllable() {
  // Without a row there is no time limit.
  if (mst_bullet_ != nullptr && frameCount >= mst_bullet_->residualFrame) {
    Dispose();
    return;
  }
  x += add_x_;
  y += add_y_;
  if (IsRefrect() && refrect_count_ < refrect_max) {
    if (IsRefrectLeft() || IsRefrectRight()) {
      // Put back on the wall before turning: x 298 with a step of 5 reaches 303, becomes 300, and
      // the next step goes to 295 at factor 1.
      x = IsRefrectLeft() ? LEFT : RIGHT;
      add_x_ = -add_x_ * refrect_multiple_speed;
      ++refrect_count_;
    }
    // Not an else: a corner turns both parts in one step.
    if (IsRefrectTop() || IsRefrectBottom()) {
      y = IsRefrectTop() ? TOP : BOTTOM;
      add_y_ = -add_y_ * refrect_multiple_speed;
      ++refrect_count_;
    }
  }
  if (IsOutOfScene()) {
    Dispose();
    return;
  }
  if (rotate_as_degree)
    rot = degree_;
  else
    rot += add_rotate_;
  ++frameCount;
}

void RefrectBullet::Describe(engine::TypeBuilder<RefrectBullet>& t) {
  t.Base<CommonBullet>()
      .Field("refrect_max", &RefrectBullet::refrect_max)
      .Field("refrect_multiple_speed", &RefrectBullet::refrect_multiple_speed);
}

}  // namespace game
