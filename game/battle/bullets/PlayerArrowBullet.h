#pragma once
#include "engine/core/Curve.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/controls/PlayerBulletControl.h"

namespace game {

// The player's arrow: it waits where it was made (not yet hitting), flies
// DestinationFrame steps to the aim point along PositionCurve with its power
// following DamageCurve, stays there its stop time and shrinks away over
// ScaleFrame steps. It hits only while it flies. Its whole step replaces the
// common step, so the template's speed plays no part.
class PlayerArrowBullet : public CommonBullet, public ArrowBulletControl {
 public:
  static void Describe(engine::TypeBuilder<PlayerArrowBullet>& t);
  enum class ArrowState : int { NONE = 0, WAIT = 1, MOVE = 2, STOP = 3, SCALE = 4 };
  static constexpr int kSoundShoot = 1017;

  // Start point the given position, destination the origin, no stop or wait,
  // counters 0, WAIT; then the common start.
  void Init(float x, float y, float high, int attack_id, BattleCharObject* author, BattleObject* parent,
            std::int64_t forced_id) override;
  // Destination, stop steps (extra + StopFrame), rotation in degrees, wait
  // steps; the power becomes DamageCurve(0).
  void Set(float aim_x, float aim_y, float rotation, int extra_stop, int start_wait) override;
  void update() override;
  // The common diamond while flying; nothing while waiting, stopped or shrinking.
  BulletHitShape HitShape() const override;

  ArrowState GetArrowState() const { return arrow_state_; }
  int StopFrameTotal() const { return stop_frame_; }
  int WaitFrame() const { return wait_frame_; }
  float DestX() const { return dest_x_; }
  float DestY() const { return dest_y_; }

  // ---- Designer fields ----
  int stop_frame = 10;         // steps at the destination beyond the shot's extra stop
  int destination_frame = 40;  // steps of the flight; 0 puts the arrow at its destination at once
  int scale_frame = 8;         // steps of the shrinking; 0 ends the arrow at once
  engine::Curve position_curve = engine::Curve::Linear(0, 0, 1, 1);  // share of the way over 0..1
  engine::Curve damage_curve = engine::Curve::Linear(0, 1, 1, 1);    // damage_ratio over 0..1 of the flight

 private:
  void StepWait();
  void StepMove();
  void StepStop();
  void StepScale();

  float start_x_ = 0;
  float start_y_ = 0;
  float dest_x_ = 0;
  float dest_y_ = 0;
  int stop_frame_ = 0;
  int wait_frame_ = 0;
  int wait_cnt_ = 0;
  int move_cnt_ = 0;
  int stop_cnt_ = 0;
  int scale_cnt_ = 0;
  ArrowState arrow_state_ = ArrowState::NONE;
};

}  // namespace game
