#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/EnemyDirection.h"
#include "game/battle/bullets/CommonBullet.h"

namespace game {

// A thrown spear: it flies in a straight line from its start to its
// destination in destination_frame steps, rising along higher_curve to
// max_height, turns by the thrower's facing, and there releases
// create_bullet_id and ends. Its step replaces the common one (no speed, no
// move limits).
class SpearBullet : public CommonBullet {
 public:
  static void Describe(engine::TypeBuilder<SpearBullet>& t);

  // ---- Designer fields ----
  int create_bullet_id = 0;
  engine::Curve higher_curve;  // height over 0..1 of the flight, times max_height
  float max_height = 100;      // world units
  int destination_frame = 80;  // steps of the flight; 0 or less: released on the first step

  // The start point is the given position; then the common start.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  void SetDirection(EnemyDirection direction) { direction_ = direction; }
  void SetDestination(float dx, float dy) { destination_ = {dx, dy}; }
  void updateControllable() override;

  EnemyDirection Direction() const { return direction_; }
  engine::Vec2 Destination() const { return destination_; }

 private:
  EnemyDirection direction_ = EnemyDirection::NONE;
  engine::Vec2 destination_;
  engine::Vec2 start_pos_;
};

}  // namespace game
