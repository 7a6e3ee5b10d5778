#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

class BulletObject;

// A walker that stops every move_to_throw tiles to throw a missile at a
// familiar: a wind-up of wait_throw1 steps facing it, the throw, and
// wait_throw2 steps before it walks on. A familiar within one tile on both
// axes (or none on the field) drops the throw: it walks move_to_throw more
// tiles first. The missile is queued; when it is made, and only while the
// thrower is still CONTROLABLE, the kind sets its course toward where the
// familiar stands then (a stunned or dead thrower leaves the template's).
class CommonEnemyThrower : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyThrower>& t);
  enum class ThrowState : int { None = 0, Prepare = 1, Throw = 2 };
  static constexpr int kSoundThrow = 1008;
  static constexpr enemy_kind::DirectionClips kWindUpClips{1, 0, 2, 3};

  // ---- Designer fields ----
  int move_to_throw = 6;  // tiles between throws
  int wait_throw1 = 30;   // wind-up steps
  int wait_throw2 = 60;   // steps after the throw
  float bullet_speed = 2;

  void initializeCommonEnemy() override;
  void OnFinishMove() override;
  void updateMove() override;

  void StartThrow();
  void ThrowBullet();
  void EndThrow();
  // Toward the target: its column first (LEFT, RIGHT), then its row (DOWN
  // below, UP above); NONE without a target or on its tile.
  Direction GetDirectionToTsukaima() const;

  ThrowState GetThrowState() const { return throw_state_; }
  int ThrowCnt() const { return throw_cnt_; }
  int MoveCount() const { return move_count_; }
  BattleTsukaimaObject* TargetTsukaima() const;

 protected:
  virtual int MissileId() const = 0;
  virtual enemy_kind::DirectionClips ThrowClips() const = 0;
  // Sets the made missile's course (thrown from `from` toward dir).
  virtual void AimMissile(BulletObject& missile, Direction dir, engine::Vec3 from) = 0;

  ThrowState throw_state_ = ThrowState::None;
  int throw_cnt_ = 0;
  int move_count_ = 0;
  engine::Ref<BattleTsukaimaObject> target_tsukaima_;
};

}  // namespace game
