#include "game/enemies/CommonEnemyWorm.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/effects/BattleShadow.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/enemies/EnemyLifeGaugeBase.h"

namespace game {

void CommonEnemyWorm::initializeCommonEnemy() {
  max_distance_ = enemy_kind::CheckedMaxDistance(*this, movable_min_distance, movable_max_distance);
  move_count_ = 0;
  dive_state_ = DiveState::None;
  dive_cnt_ = 0;
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyWorm::OnFinishMove() {
  if (dive_state_ == DiveState::None) ++move_count_;
}

void CommonEnemyWorm::ShowAboveGround(bool shown) {
  if (BattleShadow* s = Shadow()) s->SetAlpha(shown ? 1.0f : 0.0f);
  if (EnemyLifeGaugeBase* g = HPGauge()) g->SetVisible(shown);
}

void CommonEnemyWorm::updateMove() {
  switch (dive_state_) {
    case DiveState::None:
      if (move_count_ >= kMoveToDive)
        StartDive();
      else
        CommonEnemy::updateMove();
      return;
    case DiveState::Diving:
      if (dive_cnt_ >= kDiveWait) {
        DiveComplete();
        return;
      }
      ++dive_cnt_;
      return;
    case DiveState::Move:
      if (dive_cnt_ >= kDivingFrame) {
        DiveAppear();
        return;
      }
      ++dive_cnt_;
      return;
    case DiveState::Appear:
      if (dive_cnt_ >= kAppearWait) {
        EndDive();
        return;
      }
      ++dive_cnt_;
      return;
  }
}

void CommonEnemyWorm::StartDive() {
  target_pos_ = enemy_kind::DrawFreeGroundTile(world(), tileX, tileY, movable_min_distance, max_distance_);
  move_count_ = 0;
  if (enemy_kind::IsNoTile(target_pos_)) return;  // walks on; another try eight tiles later
  dive_cnt_ = 0;
  SetMuteki(true);
  dive_state_ = DiveState::Diving;
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipDive, true);
  PlayBattleSE(world(), kSoundDive);
}

void CommonEnemyWorm::DiveComplete() {
  dive_state_ = DiveState::Move;
  dive_cnt_ = 0;
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipUnderground, true);
  ShowAboveGround(false);
}

void CommonEnemyWorm::DiveAppear() {
  tileX = engine::TruncToInt(target_pos_.x / kStepLength);
  tileY = engine::TruncToInt(target_pos_.y / kStepLength);
  x = target_pos_.x;
  y = target_pos_.y;
  dive_state_ = DiveState::Appear;
  dive_cnt_ = 0;
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipSurface, true);
  ShowAboveGround(true);
  PlayBattleSE(world(), kSoundDive);
}

void CommonEnemyWorm::EndDive() {
  dive_state_ = DiveState::None;
  dive_cnt_ = 0;
  updateAnime();
  SetMuteki(false);
  updateMoveStart();
}

void CommonEnemyWorm::Describe(engine::TypeBuilder<CommonEnemyWorm>& t) {
  using T = CommonEnemyWorm;
  t.Base<CommonEnemy>()
      .Field("movable_min_distance", &T::movable_min_distance)
      .Field("movable_max_distance", &T::movable_max_distance);
}

}  // namespace game
