/*
 * Lets a flying walker come down to rest now and then. updateMoveStart() starts the rest when
 * IsLanding() agrees, and updateMove() then plays Landing, Rest and TakeOff, moving the height
 * between the record's defHigh and the ground. Meanwhile is_rest_ keeps the walker's move step
 * out, and the end of TakeOff returns the crow to MOVE_START.
 */
#include "game/enemies/CommonEnemyKarasu.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyKarasu::initializeCommonEnemy() {
  rest_move_count_ = 0;
  landing_count_ = 0;
  rest_count_ = 0;
  takeoff_count_ = 0;
  loop_.state = RestState::None;
  is_rest_ = false;
  CommonEnemy::initializeCommonEnemy();
}

// Without a master row the height is 0, so landing and take-off still take their time but stay at
// ground level.
float CommonEnemyKarasu::DefHigh() const { return MstEnemyRow() != nullptr ? MstEnemyRow()->defHigh : 0.0f; }

// Three conditions must hold together: nothing found, enough tiles since the last rest, and Ground
// on the crow's own tile. Over other tiles the count keeps rising, so the crow lands at the first
// move start where all three hold.
bool CommonEnemyKarasu::IsLanding() const {
  return !found_ && rest_move_count_ >= rest_move_num &&
         GetTile(0, 0) == BattleMapController::TileType::Ground;
}

void CommonEnemyKarasu::updateMoveStart() {
  if (!IsLanding()) {
    CommonEnemy::updateMoveStart();
    return;
  }
  state_ = State::MOVE;
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayFront(false);
  is_rest_ = true;
  rest_move_count_ = 0;
  landing_count_ = 0;
  rest_count_ = 0;
  takeoff_count_ = 0;
  loop_.state = RestState::Landing;
}

void CommonEnemyKarasu::OnFinishMove() { ++rest_move_count_; }

void CommonEnemyKarasu::updateMove() {
  if (!is_rest_) {
    CommonEnemy::updateMove();
    return;
  }
  const float def_high = DefHigh();
  // Each count is read before it rises by 1 at the end of the step.
  const RestState at = loop_.state;
  switch (at) {
    case RestState::Landing:
      // The height below is still set on the step that switches to Rest. With a landing_frame of
      // 4, counts 0 to 4 give five steps, and the last one brings the height down to 0.
      if (landing_count_ >= landing_frame) {
        loop_.state = RestState::Rest;
        if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(kClipRest, false);
      }
      high = def_high - enemy_kind::Ratio(landing_count_, landing_frame) * def_high;
      ++landing_count_;
      break;
    case RestState::Rest:
      if (rest_count_ >= rest_frame) {
        loop_.state = RestState::TakeOff;
        if (EnemyAnimeController* a = anime_controller.Get()) a->PlayFront(false);
      }
      ++rest_count_;
      break;
    case RestState::TakeOff:
      // The landing in reverse: the height climbs from 0 and is back at defHigh on the step that
      // ends the rest.
      high = enemy_kind::Ratio(takeoff_count_, takeoff_frame) * def_high;
      if (takeoff_count_ >= takeoff_frame) {
        loop_.state = RestState::None;
        is_rest_ = false;
        state_ = State::MOVE_START;
        rest_move_count_ = 0;
      }
      ++takeoff_count_;
      break;
    case RestState::None:
      break;
  }
}

void CommonEnemyKarasu::Describe(engine::TypeBuilder<CommonEnemyKarasu>& t) {
  using T = CommonEnemyKarasu;
  t.Base<CommonEnemy>()
      .Field("rest_move_num", &T::rest_move_num)
      .Field("landing_frame", &T::landing_frame)
      .Field("rest_frame", &T::rest_frame)
      .Field("takeoff_frame", &T::takeoff_frame);
}

}  // namespace game
