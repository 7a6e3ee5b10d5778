#include "game/enemies/CommonEnemySphinx.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

using enemy_kind::Ratio;
using Action = CommonEnemySphinx::ActionState;
using GotoPhase = CommonEnemySphinx::GotoPhase;
using HidePhase = CommonEnemySphinx::HidePhase;
using AppearPhase = CommonEnemySphinx::AppearPhase;
using SunPhase = CommonEnemySphinx::SunPhase;

namespace {
// The lottery's action numbers.
constexpr CommonEnemySphinx::Loop::Entry kActions[] = {
    {1, Action::GotoLeft},   {2, Action::GotoRight}, {3, Action::Hide},  {10, Action::SetSun},
    {11, Action::BreathSun}, {20, Action::Appear},   {21, Action::Wait},
};
}  // namespace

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
  loop_.ResetPhase();
  prev_state_ = ActionState::None;
  move_start_x_ = move_start_y_ = move_goal_x_ = move_goal_y_ = 0;
  goal_tile_x_ = goal_tile_y_ = 0;
  moved_x_ = moved_y_ = move_degree_ = 0;
  origin_tile_x_ = origin_tile_y_ = 0;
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
  // The lottery's custom value reads the action of the last draw: None after a draw that gave nothing.
  const auto remember = [this](const MstEnemyAction*) { prev_state_ = loop_.state; };
  if (!loop_.DrawIfIdle(*this, action_selector.Get(), warned_no_selector_, kActions, remember))
    return;  // idle, still hittable
  switch (loop_.state) {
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
  if (action != nullptr) loop_.Take(action->actionNo, kActions);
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
  loop_.ProgressPhase();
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
    loop_.ResetPhase();
    return;
  }
  x += s * c;
  y += s * n;
  ++loop_.cnt;
}

void CommonEnemySphinx::updateGoto(int column) {
  if (loop_.PhaseAs<GotoPhase>() == GotoPhase::Aim)
    StartGlide(column, tileY);
  else
    StepGlide();
}

void CommonEnemySphinx::updateWait() {
  if (loop_.Wait(duration_wait)) loop_.ResetPhase();
}

// ---- Hide and the crash ----

void CommonEnemySphinx::updateHide() {
  switch (loop_.PhaseAs<HidePhase>()) {
    case HidePhase::Aim: {
      const BattleTsukaimaObject* t = BattleServices::RandomFamiliar(world());
      if (t == nullptr) {
        loop_.ResetPhase();
        return;
      }
      origin_tile_x_ = tileX;
      origin_tile_y_ = tileY;
      StartGlide(t->tileX, t->tileY);
      PlayBattleSE(world(), kSoundRiseOrFall);
      SetMuteki(true);
      return;
    }
    case HidePhase::Rise:
      if (loop_.cnt < duration_hide) {
        high = Curve(curve_hide, "curve_hide", loop_.cnt, duration_hide) * hide_high + DefHigh();
        ++loop_.cnt;
      } else {
        high = DefHigh() + hide_high;
        loop_.ProgressPhase();
      }
      return;
    case HidePhase::Glide:
      StepGlide();
      return;
  }
}

void CommonEnemySphinx::updateAppear() {
  switch (loop_.PhaseAs<AppearPhase>()) {
    case AppearPhase::Fall:
      if (loop_.cnt == 0) {
        PlayClip(kClipCast);
        PlayBattleSE(world(), kSoundRiseOrFall);
      }
      if (loop_.cnt == timing_damage) {
        enemy_kind::QueueBullet(world(), kCrash, x, y, 0, this, nullptr);
        PlayBattleSE(world(), kSoundImpact);
      }
      if (loop_.cnt < duration_fall) {
        high = Curve(curve_fall, "curve_fall", loop_.cnt, duration_fall) * (hide_high + DefHigh());
        ++loop_.cnt;
      } else {
        high = 0;
        loop_.ProgressPhase();
        SetMuteki(false);
        if (EnemyAnimeController* a = anime_controller.Get()) a->PlayFront(true);
      }
      return;
    case AppearPhase::Rise:
      if (loop_.cnt == 0) PlayBattleSE(world(), kSoundLandOrFly);
      if (loop_.cnt < duration_flying) {
        high = Curve(curve_flying, "curve_flying", loop_.cnt, duration_flying) * DefHigh();
        ++loop_.cnt;
      } else {
        StartGlide(origin_tile_x_, origin_tile_y_);
        high = DefHigh();
      }
      return;
    case AppearPhase::GlideBack:
      StepGlide();
      return;
  }
}

// ---- Sun balls ----

bool CommonEnemySphinx::Land(bool take_target) {
  if (loop_.cnt == 0) PlayBattleSE(world(), kSoundLandOrFly);
  if (loop_.cnt < duration_landing) {
    if (take_target) {
      BattleTsukaimaObject* t = BattleServices::RandomFamiliar(world());
      target_ = engine::Ref<BattleTsukaimaObject>(t);
      if (t == nullptr) {
        loop_.ResetPhase();
        return false;
      }
      target_tile_x_ = t->tileX;
      target_tile_y_ = t->tileY;
    }
    high = Curve(curve_landing, "curve_landing", loop_.cnt, duration_landing) * DefHigh();
    ++loop_.cnt;
    return false;
  }
  high = 0;
  loop_.ProgressPhase();
  PlayClip(kClipLanded);
  return true;
}

void CommonEnemySphinx::AfterShot() {
  switch (loop_.PhaseAs<SunPhase>()) {
    case SunPhase::WaitAfterShot:
      if (loop_.Wait(wait_after_set_sun)) {
        loop_.ProgressPhase();
        if (EnemyAnimeController* a = anime_controller.Get()) a->PlayFront(true);
      }
      return;
    case SunPhase::FlyUp:
      if (loop_.cnt == 0) PlayBattleSE(world(), kSoundLandOrFly);
      if (loop_.cnt < duration_flying) {
        high = Curve(curve_flying, "curve_flying", loop_.cnt, duration_flying) * DefHigh();
        ++loop_.cnt;
      } else {
        high = DefHigh();
        loop_.ProgressPhase();
      }
      return;
    default:  // SunPhase::WaitAfterFlying
      if (loop_.Wait(wait_after_flying)) loop_.ResetPhase();
      return;
  }
}

void CommonEnemySphinx::WaitThenCast() {
  if (!loop_.Wait(wait_after_landing)) return;
  loop_.ProgressPhase();
  PlayClip(kClipCast);
}

void CommonEnemySphinx::updateSetSun() {
  switch (loop_.PhaseAs<SunPhase>()) {
    case SunPhase::Land:
      Land(false);
      return;
    case SunPhase::WaitAfterLanding:
      WaitThenCast();
      return;
    case SunPhase::Cast: {
      const float r = world().random().Range(set_sun_degree_min, set_sun_degree_max);
      const float degree = x > 0 ? 270.0f + r : 270.0f - r;
      enemy_kind::QueueMovingBullet(world(), kSunBall, x, y, 0, this, nullptr, degree, set_sun_first_speed,
                                    set_sun_multiple_speed);
      loop_.ProgressPhase();
      ++loop_.cnt;  // the wait after the shot starts at count 1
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
  switch (loop_.PhaseAs<SunPhase>()) {
    case SunPhase::Land:
      Land(true);
      return;
    case SunPhase::WaitAfterLanding:
      WaitThenCast();
      return;
    case SunPhase::Cast:
      if (loop_.Every(interval_breath)) Breath();
      if (loop_.Wait(duration_breath_sun)) {
        loop_.ProgressPhase();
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
