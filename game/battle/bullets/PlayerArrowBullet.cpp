/*
 * Replaces the common update with four phases, one handler per step, each with its own counter.
 * Init clears everything, so Set must come after it to give the aim and the times. Since the
 * common step never runs, these counters and not residualFrame decide how long the arrow lasts.
 */
#include "game/battle/bullets/PlayerArrowBullet.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void PlayerArrowBullet::Init(float px, float py, float phigh, int attack_id, BattleCharObject* author,
                             BattleObject* follow, std::int64_t forced_id) {
  start_x_ = px;
  start_y_ = py;
  dest_x_ = 0;
  dest_y_ = 0;
  stop_frame_ = 0;
  wait_frame_ = 0;
  wait_cnt_ = 0;
  move_cnt_ = 0;
  stop_cnt_ = 0;
  scale_cnt_ = 0;
  arrow_state_ = ArrowState::WAIT;
  CommonBullet::Init(px, py, phigh, attack_id, author, follow, forced_id);
}

void PlayerArrowBullet::Set(float aim_x, float aim_y, float rotation, int extra_stop, int start_wait) {
  dest_x_ = aim_x;
  dest_y_ = aim_y;
  // The designer's steps are added to the shot's: 10 and an extra 5 stop for 15.
  stop_frame_ = extra_stop + stop_frame;
  rot = rotation;
  if (auto* r = this->rotate.Get()) r->SetLocalRotation(rot);
  wait_frame_ = start_wait;
  damage_ratio = damage_curve.Evaluate(0);
}

void PlayerArrowBullet::update() {
  // No counter advances meanwhile, so the arrow resumes exactly where it hung.
  if (!IsBattleControlable(world())) return;
  switch (arrow_state_) {
    case ArrowState::WAIT:
      StepWait();
      break;
    case ArrowState::MOVE:
      StepMove();
      break;
    case ArrowState::STOP:
      StepStop();
      break;
    case ArrowState::SCALE:
      StepScale();
      break;
    default:
      break;
  }
}

// Still APPEAR while waiting: the bullet neither hits nor moves.
void PlayerArrowBullet::StepWait() {
  if (wait_cnt_ >= wait_frame_) {
    arrow_state_ = ArrowState::MOVE;
    // The common state and the base object's state change together; the flight itself starts on
    // the next step.
    state_ = State::CONTROLLABLE;
    state = BulletObjectState::CONTROLABLE;
    PlayBattleSE(world(), kSoundShoot);
  }
  ++wait_cnt_;
}

void PlayerArrowBullet::StepMove() {
  // With 40 steps, t runs from 0 to 39/40, so the arrival step below sets the exact destination.
  // It also leaves MOVE, which ends the hits. A destination_frame of 0 skips the division.
  if (move_cnt_ < destination_frame) {
    const float t = static_cast<float>(move_cnt_) / static_cast<float>(destination_frame);
    // Clamped so that a curve beyond 0..1 cannot carry the arrow past either end; the damage curve
    // is not clamped.
    const float share = std::clamp(position_curve.Evaluate(t), 0.0f, 1.0f);
    x = start_x_ + (dest_x_ - start_x_) * share;
    y = start_y_ + (dest_y_ - start_y_) * share;
    damage_ratio = damage_curve.Evaluate(t);
    ++move_cnt_;
    return;
  }
  arrow_state_ = ArrowState::STOP;
  x = dest_x_;
  y = dest_y_;
}

void PlayerArrowBullet::StepStop() {
  if (stop_cnt_ >= stop_frame_) arrow_state_ = ArrowState::SCALE;
  ++stop_cnt_;
}

// A shrinking of no steps ends at once at the curve's end, with no division.
void PlayerArrowBullet::StepScale() {
  // No return here: the last step still writes its scale. With 8 steps and the linear curve, count
  // 4 gives 0.5 and count 8 gives 0.
  if (scale_cnt_ >= scale_frame) {
    state_ = State::END;
    state = BulletObjectState::END;
    arrow_state_ = ArrowState::NONE;
  }
  const float t = scale_frame > 0 ? static_cast<float>(scale_cnt_) / static_cast<float>(scale_frame) : 1.0f;
  // The flight's curve is used again, so editing it changes the shrinking too.
  const float s = 1.0f - position_curve.Evaluate(t);
  scaleX = s;
  scaleY = s;
  ++scale_cnt_;
}

BulletHitShape PlayerArrowBullet::HitShape() const {
  if (arrow_state_ != ArrowState::MOVE) return {};
  return CommonBullet::HitShape();
}

void PlayerArrowBullet::Describe(engine::TypeBuilder<PlayerArrowBullet>& t) {
  t.Base<CommonBullet>()
      .Field("stop_frame", &PlayerArrowBullet::stop_frame)
      .Field("destination_frame", &PlayerArrowBullet::destination_frame)
      .Field("scale_frame", &PlayerArrowBullet::scale_frame)
      .Field("position_curve", &PlayerArrowBullet::position_curve)
      .Field("damage_curve", &PlayerArrowBullet::damage_curve);
}

}  // namespace game
