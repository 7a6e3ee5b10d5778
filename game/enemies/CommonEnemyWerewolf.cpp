#include "game/enemies/CommonEnemyWerewolf.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyWerewolf::SetRotation(float degrees) {
  if (engine::SceneObject* r = rotate.Get()) r->SetLocalRotation(degrees);
}

void CommonEnemyWerewolf::initializeCommonEnemy() {
  max_distance_ = enemy_kind::CheckedMaxDistance(*this, movable_min_distance, movable_max_distance);
  rot_ = 0;
  evasion_damage_count_ = 0;
  evasion_flag_ = false;
  evasion_state_ = EvasionState::None;
  evasion_cnt_ = 0;
  SetRotation(0);
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyWerewolf::OnDamage(BulletObject* bullet) {
  // Hits and poison ticks alike; none during a leap.
  if (evasion_state_ == EvasionState::None) {
    ++evasion_damage_count_;
    if (evasion_damage_count_ >= evasion_damage_num) evasion_flag_ = true;
  }
  CommonEnemy::OnDamage(bullet);
}

void CommonEnemyWerewolf::updateMoveStart() {
  if (evasion_flag_)
    StartEvasion();
  else
    CommonEnemy::updateMoveStart();
}

void CommonEnemyWerewolf::StartEvasion() {
  target_pos_ = enemy_kind::DrawFreeGroundTile(world(), tileX, tileY, movable_min_distance, max_distance_);
  if (enemy_kind::IsNoTile(target_pos_)) {
    // No place: a walk step, and another try at the next tile.
    CommonEnemy::updateMoveStart();
    return;
  }
  evasion_start_pos_ = {x, y};
  state_ = State::MOVE;
  tileX = engine::TruncToInt(target_pos_.x / kStepLength);
  tileY = engine::TruncToInt(target_pos_.y / kStepLength);
  evasion_state_ = EvasionState::Jump;
  if (EnemyAnimeController* a = anime_controller.Get()) {
    if (dir_ == Direction::UP || dir_ == Direction::RIGHT)
      a->PlayOther(kClipLeapUpRight, true);
    else if (dir_ == Direction::DOWN || dir_ == Direction::LEFT)
      a->PlayOther(kClipLeapDownLeft, true);
  }
  PlayBattleSE(world(), kSoundLeap);
}

void CommonEnemyWerewolf::updateMove() {
  if (evasion_state_ == EvasionState::Jump)
    updateEvasion();
  else
    CommonEnemy::updateMove();
}

void CommonEnemyWerewolf::updateEvasion() {
  if (evasion_cnt_ < evasion_frame) {
    const float t = enemy_kind::Ratio(evasion_cnt_, evasion_frame);
    high = enemy_kind::EvaluateCurve(*this, height_curve, "height_curve", t, warned_no_curve_) * max_height;
    x = enemy_kind::Lerp(evasion_start_pos_.x, target_pos_.x, t);
    y = enemy_kind::Lerp(evasion_start_pos_.y, target_pos_.y, t);
    rot_ += (dir_ == Direction::DOWN || dir_ == Direction::LEFT) ? -add_rot : add_rot;
    SetRotation(rot_);
    ++evasion_cnt_;
    return;
  }
  high = 0;
  if (engine::SceneObject* h = higher_position.Get()) h->SetLocalPosition({0, 0, 0});
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipLeapDownLeft, false);
  x = target_pos_.x;
  y = target_pos_.y;
  FinishEvasion();
}

void CommonEnemyWerewolf::FinishEvasion() {
  rot_ = 0;
  state_ = State::MOVE_START;
  evasion_damage_count_ = 0;
  evasion_flag_ = false;
  evasion_state_ = EvasionState::None;
  evasion_cnt_ = 0;
  SetRotation(0);
  updateAnime();
}

void CommonEnemyWerewolf::Describe(engine::TypeBuilder<CommonEnemyWerewolf>& t) {
  using T = CommonEnemyWerewolf;
  t.Base<CommonEnemy>()
      .Field("movable_min_distance", &T::movable_min_distance)
      .Field("movable_max_distance", &T::movable_max_distance)
      .Field("evasion_damage_num", &T::evasion_damage_num)
      .Field("evasion_frame", &T::evasion_frame)
      .Field("max_height", &T::max_height)
      .Field("height_curve", &T::height_curve)
      .Field("add_rot", &T::add_rot);
}

}  // namespace game
