#include "game/enemies/CommonEnemySphinx.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

using enemy_kind::Mod;
using enemy_kind::Ratio;

void CommonEnemySphinx::initializeCommonEnemy() {
  if (EnemyActionSelector* s = action_selector.Get()) {
    s->Init();
    engine::Ref<CommonEnemySphinx> self(this);
    s->SetCustom([self] {
      const CommonEnemySphinx* e = self.Get();
      return e != nullptr ? e->GetActionSelectState() : 0;
    });
  }
  target_.Reset();
  action_state_ = prev_state_ = ActionState::None;
  action_cnt_ = 0;
  move_start_x_ = move_start_y_ = move_goal_x_ = move_goal_y_ = 0;
  goal_tile_x_ = goal_tile_y_ = 0;
  moved_x_ = moved_y_ = move_degree_ = 0;
  origin_tile_x_ = origin_tile_y_ = 0;
  action_phase_ = 0;
  CommonEnemy::initializeCommonEnemy();
}

int CommonEnemySphinx::GetActionSelectState() const {
  switch (prev_state_) {
    case ActionState::GotoLeft:
    case ActionState::GotoRight:
      return 1;
    case ActionState::Hide:
    case ActionState::Wait:
      return 2;
    default:
      return 0;
  }
}

void CommonEnemySphinx::update() {
  if (state_ == State::APPEAR) return;
  if (state_ == State::INIT) {
    initializeCommonEnemy();
    return;
  }
  if (action_state_ == ActionState::None) {
    EnemyActionSelector* selector = enemy_kind::SelectorOf(*this, action_selector.Get(), warned_no_selector_);
    if (selector == nullptr) return;  // idle, still hittable
    AfterLot(selector->Lot());
    prev_state_ = action_state_;
  }
  switch (action_state_) {
    case ActionState::GotoLeft:
      updateGoto(tile_l);
      break;
    case ActionState::GotoRight:
      updateGoto(tile_r);
      break;
    case ActionState::Hide:
      updateHide();
      break;
    case ActionState::SetSun:
      updateSetSun();
      break;
    case ActionState::BreathSun:
      updateBreathSun();
      break;
    case ActionState::Appear:
      updateAppear();
      break;
    case ActionState::Wait:
      updateWait();
      break;
    case ActionState::None:
      break;
  }
}

void CommonEnemySphinx::AfterLot(const MstEnemyAction* action) {
  if (action == nullptr) return;
  switch (action->actionNo) {
    case 1:
      action_state_ = ActionState::GotoLeft;
      break;
    case 2:
      action_state_ = ActionState::GotoRight;
      break;
    case 3:
      action_state_ = ActionState::Hide;
      break;
    case 10:
      action_state_ = ActionState::SetSun;
      break;
    case 11:
      action_state_ = ActionState::BreathSun;
      break;
    case 20:
      action_state_ = ActionState::Appear;
      break;
    case 21:
      action_state_ = ActionState::Wait;
      break;
    default:
      break;
  }
  action_phase_ = 0;
}

void CommonEnemySphinx::ResetPhase() {
  action_cnt_ = 0;
  action_phase_ = 0;
  action_state_ = ActionState::None;
}

void CommonEnemySphinx::ProgressPhase() {
  action_cnt_ = 0;
  ++action_phase_;
}

float CommonEnemySphinx::DefHigh() const { return MstEnemyRow() != nullptr ? MstEnemyRow()->defHigh : 0.0f; }

float CommonEnemySphinx::Curve(const engine::Curve& curve, const char* name, int count, int steps) {
  return enemy_kind::EvaluateCurve(*this, curve, name, Ratio(count, steps), warned_no_curve_);
}

void CommonEnemySphinx::PlayClip(int index) {
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(index, true);
}

// ---- Glide ----

void CommonEnemySphinx::StartGlide(int tile_x, int tile_y) {
  move_start_x_ = x;
  move_start_y_ = y;
  move_goal_x_ = static_cast<float>(tile_x) * kStepLength;
  move_goal_y_ = static_cast<float>(tile_y) * kStepLength;
  goal_tile_x_ = tile_x;
  goal_tile_y_ = tile_y;
  moved_x_ = moved_y_ = 0;
  move_degree_ = enemy_kind::DegreeTo(x, y, move_goal_x_, move_goal_y_);
  ProgressPhase();
}

void CommonEnemySphinx::StepGlide() {
  const MstEnemy* row = MstEnemyRow();
  const bool still = row == nullptr || row->movespeed * speed_ratio <= 0.0f;
  if (still && !warned_still_) {
    warned_still_ = true;
    world().log().Warning("CommonEnemySphinx '" + object().Path() + "': enemy " + std::to_string(mst_id) +
                          " has no move speed; its glides end at once at their goal");
  }
  const float s = still ? 0.0f : GetSpeed();
  constexpr float kRadians = 3.14159265358979f / 180.0f;
  const float c = std::cos(move_degree_ * kRadians), n = std::sin(move_degree_ * kRadians);
  moved_x_ += std::abs(s * c);
  moved_y_ += std::abs(s * n);
  // A sphinx without speed would hang (and, hidden, stay invulnerable) for good.
  if (still || (moved_x_ >= std::abs(move_goal_x_ - move_start_x_) &&
                moved_y_ >= std::abs(move_goal_y_ - move_start_y_))) {
    x = move_goal_x_;
    y = move_goal_y_;
    tileX = nextTileX = goal_tile_x_;
    tileY = nextTileY = goal_tile_y_;
    ResetPhase();
    return;
  }
  x += s * c;
  y += s * n;
  ++action_cnt_;
}

void CommonEnemySphinx::updateGoto(int column) {
  if (action_phase_ == 0)
    StartGlide(column, tileY);
  else
    StepGlide();
}

void CommonEnemySphinx::updateWait() {
  if (action_cnt_ < duration_wait)
    ++action_cnt_;
  else
    ResetPhase();
}

// ---- Hide and the crash ----

void CommonEnemySphinx::updateHide() {
  switch (action_phase_) {
    case 0: {
      const BattleTsukaimaObject* t = enemy_kind::RandomFamiliar(world());
      if (t == nullptr) {
        ResetPhase();
        return;
      }
      origin_tile_x_ = tileX;
      origin_tile_y_ = tileY;
      StartGlide(t->tileX, t->tileY);
      PlayBattleSE(world(), kSoundRiseOrFall);
      SetMuteki(true);
      return;
    }
    case 1:
      if (action_cnt_ < duration_hide) {
        high = Curve(curve_hide, "curve_hide", action_cnt_, duration_hide) * hide_high + DefHigh();
        ++action_cnt_;
      } else {
        high = DefHigh() + hide_high;
        action_cnt_ = 0;
        action_phase_ = 2;
      }
      return;
    default:
      StepGlide();
      return;
  }
}

void CommonEnemySphinx::updateAppear() {
  switch (action_phase_) {
    case 0:
      if (action_cnt_ == 0) {
        PlayClip(kClipCast);
        PlayBattleSE(world(), kSoundRiseOrFall);
      }
      if (action_cnt_ == timing_damage) {
        enemy_kind::QueueBullet(world(), kCrash, x, y, 0, this, nullptr);
        PlayBattleSE(world(), kSoundImpact);
      }
      if (action_cnt_ < duration_fall) {
        high = Curve(curve_fall, "curve_fall", action_cnt_, duration_fall) * (hide_high + DefHigh());
        ++action_cnt_;
      } else {
        high = 0;
        action_cnt_ = 0;
        action_phase_ = 1;
        SetMuteki(false);
        if (EnemyAnimeController* a = anime_controller.Get()) a->PlayFront(true);
      }
      return;
    case 1:
      if (action_cnt_ == 0) PlayBattleSE(world(), kSoundLandOrFly);
      if (action_cnt_ < duration_flying) {
        high = Curve(curve_flying, "curve_flying", action_cnt_, duration_flying) * DefHigh();
        ++action_cnt_;
      } else {
        StartGlide(origin_tile_x_, origin_tile_y_);
        high = DefHigh();
      }
      return;
    default:
      StepGlide();
      return;
  }
}

// ---- Sun balls ----

bool CommonEnemySphinx::Land(bool take_target) {
  if (action_cnt_ == 0) PlayBattleSE(world(), kSoundLandOrFly);
  if (action_cnt_ < duration_landing) {
    if (take_target) {
      BattleTsukaimaObject* t = enemy_kind::RandomFamiliar(world());
      target_ = engine::Ref<BattleTsukaimaObject>(t);
      if (t == nullptr) {
        ResetPhase();
        return false;
      }
      target_tile_x_ = t->tileX;
      target_tile_y_ = t->tileY;
    }
    high = Curve(curve_landing, "curve_landing", action_cnt_, duration_landing) * DefHigh();
    ++action_cnt_;
    return false;
  }
  high = 0;
  action_cnt_ = 0;
  action_phase_ = 1;
  PlayClip(kClipLanded);
  return true;
}

void CommonEnemySphinx::AfterShot() {
  switch (action_phase_) {
    case 3:
      if (action_cnt_ < wait_after_set_sun) {
        ++action_cnt_;
      } else {
        action_cnt_ = 0;
        action_phase_ = 4;
        if (EnemyAnimeController* a = anime_controller.Get()) a->PlayFront(true);
      }
      return;
    case 4:
      if (action_cnt_ == 0) PlayBattleSE(world(), kSoundLandOrFly);
      if (action_cnt_ < duration_flying) {
        high = Curve(curve_flying, "curve_flying", action_cnt_, duration_flying) * DefHigh();
        ++action_cnt_;
      } else {
        high = DefHigh();
        action_cnt_ = 0;
        action_phase_ = 5;
      }
      return;
    default:
      if (action_cnt_ < wait_after_flying)
        ++action_cnt_;
      else
        ResetPhase();
      return;
  }
}

void CommonEnemySphinx::WaitThenCast() {
  if (action_cnt_ < wait_after_landing) {
    ++action_cnt_;
  } else {
    action_cnt_ = 0;
    action_phase_ = 2;
    PlayClip(kClipCast);
  }
}

void CommonEnemySphinx::updateSetSun() {
  switch (action_phase_) {
    case 0:
      Land(false);
      return;
    case 1:
      WaitThenCast();
      return;
    case 2: {
      const float r = world().random().Range(set_sun_degree_min, set_sun_degree_max);
      const float degree = x > 0 ? 270.0f + r : 270.0f - r;
      enemy_kind::QueueMovingBullet(world(), kSunBall, x, y, 0, this, nullptr, degree, set_sun_first_speed,
                                    set_sun_multiple_speed);
      action_cnt_ = 0;
      action_phase_ = 3;
      ++action_cnt_;
      return;
    }
    default:
      AfterShot();
      return;
  }
}

void CommonEnemySphinx::Breath() {
  // The aim: the familiar's tile centre now; a familiar that has gone
  // leaves the tile last read.
  if (const BattleTsukaimaObject* t = target_.Get()) {
    target_tile_x_ = t->tileX;
    target_tile_y_ = t->tileY;
  }
  const float aim = enemy_kind::DegreeTo(x, y, static_cast<float>(target_tile_x_) * kStepLength,
                                         static_cast<float>(target_tile_y_) * kStepLength);
  if (breath_num < 2 && !warned_breath_) {
    warned_breath_ = true;
    world().log().Warning("CommonEnemySphinx '" + object().Path() + "': breath_num " +
                          std::to_string(breath_num) + " makes no fan; " +
                          (breath_num == 1 ? "one ball flies at the aim" : "no ball flies"));
  }
  if (breath_num == 1) {
    enemy_kind::QueueMovingBullet(world(), kBreathBall, x, y, 0, this, nullptr, aim, breath_first_speed);
    return;
  }
  const float base = aim - breath_bullet_wide / 2.0f;
  for (int i = 0; i < breath_num; ++i)
    enemy_kind::QueueMovingBullet(
        world(), kBreathBall, x, y, 0, this, nullptr,
        base + static_cast<float>(i) * breath_bullet_wide / static_cast<float>(breath_num - 1),
        breath_first_speed);
}

void CommonEnemySphinx::updateBreathSun() {
  switch (action_phase_) {
    case 0:
      Land(true);
      return;
    case 1:
      WaitThenCast();
      return;
    case 2:
      if (Mod(action_cnt_, interval_breath) == 0) Breath();
      if (action_cnt_ < duration_breath_sun) {
        ++action_cnt_;
      } else {
        action_cnt_ = 0;
        action_phase_ = 3;
        PlayClip(kClipLanded);
      }
      return;
    default:
      AfterShot();
      return;
  }
}

void CommonEnemySphinx::Describe(engine::TypeBuilder<CommonEnemySphinx>& t) {
  using T = CommonEnemySphinx;
  t.Base<CommonEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("tile_l", &T::tile_l)
      .Field("tile_r", &T::tile_r)
      .Field("duration_hide", &T::duration_hide)
      .Field("hide_high", &T::hide_high)
      .Field("curve_hide", &T::curve_hide)
      .Field("curve_landing", &T::curve_landing)
      .Field("curve_flying", &T::curve_flying)
      .Field("curve_fall", &T::curve_fall)
      .Field("duration_landing", &T::duration_landing)
      .Field("duration_flying", &T::duration_flying)
      .Field("wait_after_landing", &T::wait_after_landing)
      .Field("wait_after_set_sun", &T::wait_after_set_sun)
      .Field("wait_after_flying", &T::wait_after_flying)
      .Field("set_sun_degree_min", &T::set_sun_degree_min)
      .Field("set_sun_degree_max", &T::set_sun_degree_max)
      .Field("set_sun_first_speed", &T::set_sun_first_speed)
      .Field("set_sun_multiple_speed", &T::set_sun_multiple_speed)
      .Field("duration_breath_sun", &T::duration_breath_sun)
      .Field("interval_breath", &T::interval_breath)
      .Field("breath_num", &T::breath_num)
      .Field("breath_bullet_wide", &T::breath_bullet_wide)
      .Field("breath_first_speed", &T::breath_first_speed)
      .Field("duration_fall", &T::duration_fall)
      .Field("timing_damage", &T::timing_damage)
      .Field("duration_wait", &T::duration_wait);
}

}  // namespace game
