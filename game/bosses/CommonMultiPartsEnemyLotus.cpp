/*
 * Drives a boss that fights either open on the ground or closed in the air, one step per call of
 * update(). When no action runs, a lottery draw or a landing forced by a stun picks the next one,
 * and its handler walks through numbered phases held in loop_ until it ends with ResetPhase().
 * Moves are set up once by SetUpMove() and advanced by Move(), while heights go into high and
 * reach the scene nodes at the end of the step. is_out_ separates the two stances: it decides the
 * extra defence and whether the hover may run. fuwa_flag_ hands the height over between the hover
 * and the actions that drop or lift the boss. The entrance and the death keep their own phase and
 * count pairs outside loop_.
 */
#include "game/bosses/CommonMultiPartsEnemyLotus.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"

namespace game {

using Action = CommonMultiPartsEnemyLotus::ActionState;
using boss_kit::Sound;

namespace {
// World units per tile side: tile (2, 1) lies at x 100, y 50.
constexpr float kTile = 50.0f;
// Multiplying by this turns degrees into radians; SetUpMove divides by it to go from radians back
// to degrees.
constexpr float kRadians = 3.14159265358979f / 180.0f;

// The lottery's action numbers.
constexpr CommonMultiPartsEnemyLotus::Loop::Entry kActions[] = {
    {1, Action::CreateMummy},
    {2, Action::HeartLR},
    {11, Action::HeartLR2},
    {12, Action::HardHeartLR},
    {13, Action::Thunder},
    {14, Action::MiniSunBullet},
    {15, Action::SunBulletLR},
    {100, Action::Back},
    {101, Action::GotoLandingCenter},
    {102, Action::GotoLandingLeft},
    {103, Action::GotoLandingRight},
    {104, Action::GotoCenter},
    {105, Action::GotoLeft},
    {106, Action::GotoRight},
    {111, Action::InfiniteCurveFire},
    {112, Action::HardFire},
    {113, Action::Stamping},
};
}  // namespace

void CommonMultiPartsEnemyLotus::Describe(engine::TypeBuilder<CommonMultiPartsEnemyLotus>& t) {
  using T = CommonMultiPartsEnemyLotus;
  // The strings are the names under which the fields are registered, so renaming a member leaves
  // them as they are, while a new designer field needs its own line here.
  t.Base<CommonMultiPartsEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("anime_controller_lotus", &T::anime_controller_lotus)
      .Field("initialize_high", &T::initialize_high)
      .Field("duration_initialize_fall", &T::duration_initialize_fall)
      .Field("initialize_fall_curve", &T::initialize_fall_curve)
      .Field("duration_initialize_wait", &T::duration_initialize_wait)
      .Field("in_defense", &T::in_defense)
      .Field("max_high", &T::max_high)
      .Field("close_time", &T::close_time)
      .Field("landing_duration", &T::landing_duration)
      .Field("landing_curve", &T::landing_curve)
      .Field("fly_duration", &T::fly_duration)
      .Field("fly_curve", &T::fly_curve)
      .Field("fuwa_high", &T::fuwa_high)
      .Field("fuwa_frame", &T::fuwa_frame)
      .Field("fuwa_curve", &T::fuwa_curve)
      .Field("recovery_interval", &T::recovery_interval)
      .Field("tile_x_left", &T::tile_x_left)
      .Field("tile_x_right", &T::tile_x_right)
      .Field("lotus_hosei_pos", &T::lotus_hosei_pos)
      .Field("heart_lr_pos_l", &T::heart_lr_pos_l)
      .Field("heart_lr_pos_r", &T::heart_lr_pos_r)
      .Field("attack_pos_jump_l", &T::attack_pos_jump_l)
      .Field("attack_pos_jump_r", &T::attack_pos_jump_r)
      .Field("close_bullet_position", &T::close_bullet_position)
      .Field("dead_shake_duration", &T::dead_shake_duration)
      .Field("dead_shake_x", &T::dead_shake_x)
      .Field("dead_fly_duration", &T::dead_fly_duration)
      .Field("duration_hard_fire", &T::duration_hard_fire)
      .Field("hard_fire_interval", &T::hard_fire_interval)
      .Field("hard_fire_length", &T::hard_fire_length)
      .Field("hard_fire_speed", &T::hard_fire_speed)
      .Field("create_mummy_prepare", &T::create_mummy_prepare)
      .Field("create_mummy_pause_wait", &T::create_mummy_pause_wait)
      .Field("create_mummy_positions", &T::create_mummy_positions)
      .Field("create_mummy_length", &T::create_mummy_length)
      .Field("create_mummy_interval", &T::create_mummy_interval)
      .Field("create_paralyze_gas_interval", &T::create_paralyze_gas_interval)
      .Field("create_mummy_after_wait", &T::create_mummy_after_wait)
      .Field("create_mummy_max", &T::create_mummy_max)
      .Field("heart_lr_prepare", &T::heart_lr_prepare)
      .Field("heart_lr_pause_wait", &T::heart_lr_pause_wait)
      .Field("heart_lr_duration", &T::heart_lr_duration)
      .Field("heart_lr_interval", &T::heart_lr_interval)
      .Field("heart_lr_after_wait", &T::heart_lr_after_wait)
      .Field("heart_lr_x4_prepare", &T::heart_lr_x4_prepare)
      .Field("hard_heart_lr_prepare", &T::hard_heart_lr_prepare)
      .Field("hard_heart_lr_duration", &T::hard_heart_lr_duration)
      .Field("hard_heart_lr_interval", &T::hard_heart_lr_interval)
      .Field("hard_heart_lr_length", &T::hard_heart_lr_length)
      .Field("hard_heart_lr_after_wait", &T::hard_heart_lr_after_wait)
      .Field("heart_first_speed", &T::heart_first_speed)
      .Field("heart_multiple_speed", &T::heart_multiple_speed)
      .Field("thunder_prepare", &T::thunder_prepare)
      .Field("thunder_points", &T::thunder_points)
      .Field("thunder_interval", &T::thunder_interval)
      .Field("thunder_after_wait", &T::thunder_after_wait)
      .Field("mini_sun_bullet_duration", &T::mini_sun_bullet_duration)
      .Field("mini_sun_bullet_interval", &T::mini_sun_bullet_interval)
      .Field("mini_sun_bullet_timing", &T::mini_sun_bullet_timing)
      .Field("mini_sun_bullet_length", &T::mini_sun_bullet_length)
      .Field("mini_sun_bullet_first_speed", &T::mini_sun_bullet_first_speed)
      .Field("mini_sun_bullet_multiple_speed", &T::mini_sun_bullet_multiple_speed)
      .Field("mini_sun_bullet_lr_after", &T::mini_sun_bullet_lr_after)
      .Field("duration_infinite_move", &T::duration_infinite_move)
      .Field("curve_infinite_move", &T::curve_infinite_move)
      .Field("max_x_infinite_move", &T::max_x_infinite_move)
      .Field("max_y_infinite_move", &T::max_y_infinite_move)
      .Field("infinite_move_shoot_interval", &T::infinite_move_shoot_interval)
      .Field("infinite_curve_fire_speed", &T::infinite_curve_fire_speed)
      .Field("duration_fall", &T::duration_fall)
      .Field("duration_up", &T::duration_up)
      .Field("sun_bullet_lr_prepare", &T::sun_bullet_lr_prepare)
      .Field("sun_bullet_lr_pause_wait", &T::sun_bullet_lr_pause_wait)
      .Field("sun_bullet_lr_after", &T::sun_bullet_lr_after)
      .Field("sun_bullet_lr_speed", &T::sun_bullet_lr_speed)
      .Field("sun_bullet_lr_multiple_speed", &T::sun_bullet_lr_multiple_speed);
}

// ---- Helpers ----

float CommonMultiPartsEnemyLotus::Curve(const engine::Curve& curve, const char* name, int count, int steps) {
  // The curve reads here and the hover in updateFloating share the single flag warned_no_curve_.
  return boss_kit::CurveAt(*this, curve, name, count, steps, warned_no_curve_);
}

void CommonMultiPartsEnemyLotus::SetHigh(float h) { boss_kit::SetHigh(*this, h); }

void CommonMultiPartsEnemyLotus::Pose(int index) {
  // Without a controller the pose is skipped and the attacks keep their timing, since their phases
  // run on loop counts and not on this animation.
  if (EnemyAnimeController* a = anime_controller_lotus.Get()) a->PlayOther(index, true);
}

void CommonMultiPartsEnemyLotus::Rig(const char* clip) {
  if (EnemyMultiPartsAnimeController* r = anime_controller.Get()) r->PlayAnime(clip);
}

// A missing rig counts as finished, so phases that wait for the open or close clip move on instead
// of hanging.
bool CommonMultiPartsEnemyLotus::RigFinished() const {
  const EnemyMultiPartsAnimeController* r = anime_controller.Get();
  return r == nullptr || r->IsFinish();
}

// Adds the muzzle's local offset and the designer's correction to the damage position. The
// correction touches x and y alone; z passes through. A damage position of (100, 50), a muzzle at
// (20, 10) and a correction of (0, 5) give (120, 65).
engine::Vec3 CommonMultiPartsEnemyLotus::GetLotusPosition(
    const engine::Ref<engine::SceneObject>& muzzle) const {
  const engine::Vec3 p = GetDamagePosition() + boss_kit::LocalOf(muzzle);
  return {p.x + lotus_hosei_pos.x, p.y + lotus_hosei_pos.y, p.z};
}

// in_defense counts while the boss is closed, from the first step of updateBack until a landing
// completes. With a base of 20 and in_defense 30 the result is 20 when open and 50 when closed.
// GetMgDefense follows the same rule.
int CommonMultiPartsEnemyLotus::GetPhDefense() const {
  return CommonMultiPartsEnemy::GetPhDefense() + (is_out_ ? 0 : in_defense);
}

int CommonMultiPartsEnemyLotus::GetMgDefense() const {
  return CommonMultiPartsEnemy::GetMgDefense() + (is_out_ ? 0 : in_defense);
}

void CommonMultiPartsEnemyLotus::DestroyChild() { boss_kit::DestroyChild(world(), {kMummy}); }

void CommonMultiPartsEnemyLotus::AfterLot(const MstEnemyAction* action) {
  // A null draw leaves the loop untouched, so update() draws again on its next step.
  if (action == nullptr) return;
  // Translates the drawn number through kActions, for example 13 to Thunder. A new action needs an
  // entry there and a case in update()'s switch.
  loop_.Take(action->actionNo, kActions);
  loop_.cnt = 0;
}

// ---- Moves ----

void CommonMultiPartsEnemyLotus::SetUpMove(int tile_x, int tile_y) {
  // Must run once before a series of Move() calls, because the start point, the goal and the
  // direction stay fixed for the whole move. From (0, 0) to tile (2, 1) the goal is (100, 50) and
  // the direction about 26.6 degrees.
  move_start_x_ = x;
  move_start_y_ = y;
  goal_tile_x_ = tile_x;
  goal_tile_y_ = tile_y;
  move_goal_x_ = static_cast<float>(tile_x) * kTile;
  move_goal_y_ = static_cast<float>(tile_y) * kTile;
  // The distances covered belong to one move; left over from an earlier move they would make the
  // next one arrive too soon.
  moved_x_ = moved_y_ = 0;
  move_degree_ = std::atan2(move_goal_y_ - move_start_y_, move_goal_x_ - move_start_x_) / kRadians;
}

// Advances one step towards the goal and returns true on the step that arrives. Arrival is judged
// by the distance covered on both axes, so it also works for leftward and downward moves. A start
// at x 0, a goal at 100 and speed 30 give 30, 60 and 90, then the fourth call has covered 120 and
// lands on 100. A goal equal to the start arrives on the first call.
bool CommonMultiPartsEnemyLotus::Move() {
  const float s = GetSpeed();
  bool arrived = false;
  if (s <= 0) {
    // A boss held at speed 0 would never arrive and its action would hang.
    if (!warned_still_) {
      warned_still_ = true;
      world().log().Warning("'" + object().Path() + "': a move at speed 0 arrives at once");
    }
    arrived = true;
  } else {
    // The speed is read afresh on each call, so a change during the move alters the step length
    // but not the direction.
    const float c = std::cos(move_degree_ * kRadians), n = std::sin(move_degree_ * kRadians);
    moved_x_ += std::fabs(s * c);
    moved_y_ += std::fabs(s * n);
    arrived = moved_x_ >= std::fabs(move_goal_x_ - move_start_x_) &&
              moved_y_ >= std::fabs(move_goal_y_ - move_start_y_);
    if (!arrived) {
      x += s * c;
      y += s * n;
    }
  }
  if (!arrived) return false;
  // Snapping to the goal removes the overshoot and the rounding error. The tile changes here and
  // not during the flight, so until arrival tileX and tileY still name the tile the boss left.
  x = move_goal_x_;
  y = move_goal_y_;
  tileX = goal_tile_x_;
  tileY = goal_tile_y_;
  return true;
}

// Flies to the column within the current row, drops to the ground and opens. The new stance starts
// at touchdown, before the opening clip has ended.
void CommonMultiPartsEnemyLotus::updateGotoLanding(int column) {
  switch (loop_.phase) {
    case 0:
      SetUpMove(column, tileY);
      loop_.phase = 1;
      loop_.cnt = 1;
      return;
    case 1:
      if (Move()) {
        // The hover has to stop before the descent: updateFloating runs after the action in the
        // same step and would overwrite the height set below.
        fuwa_flag_ = false;
        loop_.ProgressPhase();
      }
      return;
    case 2:
      if (loop_.cnt < landing_duration) {
        SetHigh(Curve(landing_curve, "landing_curve", loop_.cnt, landing_duration) * max_high);
        ++loop_.cnt;
        return;
      }
      // From this step the extra defence is gone and updateFloating resets its count, so the next
      // flight starts its bob from the beginning.
      is_out_ = true;
      SetHigh(0);
      Rig("Open");
      Sound(world(), kSoundCoffin);
      loop_.ProgressPhase();
      return;
    default:
      // The action lasts until the opening clip ends, which keeps the next attack from starting on
      // a half-open rig.
      if (RigFinished()) ResetPhase();
      return;
  }
}

// Changes column while staying in the air. fuwa_flag_ is left alone, so a hovering boss keeps
// bobbing during the move.
void CommonMultiPartsEnemyLotus::updateGoto(int column) {
  if (loop_.phase == 0) {
    SetUpMove(column, tileY);
    loop_.ProgressPhase();
    return;
  }
  if (Move()) ResetPhase();
}

void CommonMultiPartsEnemyLotus::updateBack() {
  switch (loop_.phase) {
    case 0:
      // The closed stance begins with the first step of the closing clip and not with its end, so
      // in_defense already applies while the rig shuts.
      is_out_ = false;
      Rig("Close");
      loop_.ProgressPhase();
      return;
    case 1:
      // Tested before the end of the clip, so the sound still plays when both fall on the same
      // step. A clip that ends before close_time passes without it.
      if (loop_.cnt == close_time) Sound(world(), kSoundCoffin);
      if (RigFinished()) {
        loop_.ProgressPhase();
        return;
      }
      break;
    default:
      if (loop_.cnt >= fly_duration) {
        // The rise is over, and from here updateFloating owns the height. SetHigh puts it at
        // max_high first, whatever the curve's last value was.
        fuwa_flag_ = true;
        SetHigh(max_high);
        ResetPhase();
        return;
      }
      if (loop_.cnt < kBackGuard) SetHigh(Curve(fly_curve, "fly_curve", loop_.cnt, fly_duration) * max_high);
      break;
  }
  // A clip that never reports its end cannot hold the boss.
  if (loop_.cnt >= kBackGuard) {
    ResetPhase();
    return;
  }
  ++loop_.cnt;
}

// ---- Life ----

void CommonMultiPartsEnemyLotus::initializeCommonMultiPartsEnemy() {
  boss_kit::StartLottery(action_selector.Get(), *this, &CommonMultiPartsEnemyLotus::GetInOut);
  loop_ = Loop{};
  mummy_create_count_ = dead_cnt_ = dead_phase_ = 0;
  // The boss enters in the open stance, so it has no extra defence and does not hover until its
  // first updateBack.
  is_out_ = true;
  next_bullet_pos_ = {};
  move_start_x_ = move_start_y_ = move_goal_x_ = move_goal_y_ = moved_x_ = moved_y_ = move_degree_ = 0;
  goal_tile_x_ = goal_tile_y_ = origin_tile_x_ = origin_tile_y_ = 0;
  fly_cnt_ = 0;
  force_out_ = false;
  SetHigh(initialize_high);
  if (engine::SceneObject* s = scale.Get()) s->SetLocalScale({1, 1, 1});
  appear_phase_ = appear_cnt_ = 0;
  state_ = State::APPEAR;
  // Stays on for the whole entrance; the last phase of updateAppear switches it off as the fight
  // begins.
  SetMuteki(true);
  // update() returns early during the entrance and does not reach its own placement of this node,
  // so the ground position is set here.
  boss_kit::PlaceNode(global_position, {x, y, 0});
  Pose(AnimeIndex_Idle);
}

void CommonMultiPartsEnemyLotus::updateAppear() {
  switch (appear_phase_) {
    case 0:
      // The curve is a factor on the start height: at a value of 0.25 and an initialize_high of
      // 1000 the boss is 250 up. With a duration of 60, counts 0 to 59 fall and count 60 lands.
      SetHigh(Curve(initialize_fall_curve, "initialize_fall_curve", appear_cnt_, duration_initialize_fall) *
              initialize_high);
      if (appear_cnt_ < duration_initialize_fall) {
        ++appear_cnt_;
        break;
      }
      // Forces the exact ground height, so a curve that does not end at 0 cannot leave the boss in
      // the air.
      SetHigh(0);
      boss_kit::Shake(world(), 25, 60, false, true);
      Sound(world(), kSoundLanding);
      appear_phase_ = 1;
      appear_cnt_ = 0;
      break;
    case 1:
      if (appear_cnt_ < duration_initialize_wait) {
        ++appear_cnt_;
        break;
      }
      Sound(world(), kSoundCoffin);
      Rig("Open");
      appear_phase_ = 2;
      appear_cnt_ = 0;
      break;
    default:
      // The fight waits for the opening clip. ResetPhase leaves no action running, so the first
      // fighting step draws one.
      if (!RigFinished()) break;
      ResetPhase();
      SetMuteki(false);
      boss_kit::BeginFight(*this, state_);
      break;
  }
  // Has to be done here because update() skips its own placement until the entrance is done.
  boss_kit::PlaceNode(higher_position, {0, high, 0});
}

void CommonMultiPartsEnemyLotus::OnStun() {
  switch (loop_.state) {
    case Action::CreateMummy:
    case Action::HeartLR:
    case Action::HeartLR2:
    case Action::HardHeartLR:
    case Action::Thunder:
    case Action::MiniSunBullet:
    case Action::SunBulletLR:
      // These attacks are dropped halfway, so the rig and the pose are put back to rest; otherwise
      // the boss would stay in a raised-hand or jump pose.
      if (EnemyMultiPartsAnimeController* r = anime_controller.Get()) r->PlayDefault();
      Pose(AnimeIndex_Idle);
      ResetPhase();
      break;
    default:
      break;  // the moves, Back and the airborne attacks resume after the stun
  }
  // A stun in the closed stance calls for a landing. It is only noted here: an action that
  // survives the stun finishes first, then update() starts the landing in place of a lottery draw.
  if (!is_out_) force_out_ = true;
  DestroyChild();
  CommonMultiPartsEnemy::OnStun();
}

void CommonMultiPartsEnemyLotus::OnDead() {
  DestroyChild();
  CommonMultiPartsEnemy::OnDead();
  boss_kit::FadeMusicOnDeath(world());
}

void CommonMultiPartsEnemyLotus::updateDead() {
  switch (dead_phase_) {
    case 0:
      // A boss killed in the air is put on the ground at once, since the shake and the closing
      // clip play there.
      SetHigh(0);
      boss_kit::NextPhaseOrCount(boss_kit::DeadShake(*this, dead_cnt_, dead_shake_duration, dead_shake_x),
                                 dead_phase_, dead_cnt_);
      return;
    case 1:
      // The clip starts at count 0 and its end is tested from count 1 on, so the step that starts
      // it cannot also end the phase.
      if (dead_cnt_ == 0) {
        Rig("Close");
        Pose(AnimeIndex_Idle);
      }
      if (dead_cnt_ == close_time) Sound(world(), kSoundCoffin);
      // The guard keeps a clip that never ends from holding the death.
      boss_kit::NextPhaseOrCount((dead_cnt_ > 0 && RigFinished()) || dead_cnt_ >= kBackGuard, dead_phase_,
                                 dead_cnt_);
      return;
    default:
      if (dead_cnt_ == 0) Sound(world(), kSoundFlyOff);
      // Reuses the entrance curve turned upside down, so the fall becomes a rise: a curve value of
      // 0.25 with an initialize_high of 1000 gives 750. The last height is set before the state
      // changes to END.
      SetHigh((1.0f - Curve(initialize_fall_curve, "initialize_fall_curve", dead_cnt_, dead_fly_duration)) *
              initialize_high);
      if (dead_cnt_ >= dead_fly_duration)
        state = EnemyObjectState::END;
      else
        ++dead_cnt_;
      return;
  }
}

// ---- Steps ----

void CommonMultiPartsEnemyLotus::update() {
  // Nothing below runs during the entrance, including the lottery, the hover and the node
  // placement.
  if (!boss_kit::EntranceDone(*this, &CommonMultiPartsEnemyLotus::updateAppear)) return;
  bool ready = true;
  if (!loop_.Running()) {
    // The is_out_ test covers a stun that hit during a landing: that landing has already opened
    // the boss, so the request is void and a normal draw follows.
    if (!force_out_ || is_out_) {
      EnemyActionSelector* s = enemy_kind::SelectorOf(*this, action_selector.Get(), warned_no_selector_);
      if (s != nullptr)
        AfterLot(enemy_kind::DrawAction(*s));
      else
        ready = false;
    } else {
      // The landing must start at phase 0, where updateGotoLanding sets up its move.
      loop_.ResetPhase();
      loop_.state = Action::GotoLandingCenter;
    }
    // Cleared on both branches, so one stun forces at most one landing and an old request cannot
    // fire later.
    force_out_ = false;
  }
  if (ready) {
    // Runs in the same step as the choice above, so a newly drawn action begins without an idle
    // step.
    switch (loop_.state) {
      case Action::GotoLandingCenter:
        updateGotoLanding(0);
        break;
      case Action::GotoLandingLeft:
        updateGotoLanding(tile_x_left);
        break;
      case Action::GotoLandingRight:
        updateGotoLanding(tile_x_right);
        break;
      case Action::GotoCenter:
        updateGoto(0);
        break;
      case Action::GotoLeft:
        updateGoto(tile_x_left);
        break;
      case Action::GotoRight:
        updateGoto(tile_x_right);
        break;
      case Action::InfiniteCurveFire:
        updateInfiniteCurveFire();
        break;
      case Action::HardFire:
        updateHardFire();
        break;
      case Action::Stamping:
        updateStamping();
        break;
      case Action::CreateMummy:
        updateCreateMummy();
        break;
      case Action::HeartLR:
        // Two volleys, left then right. The length of 0 selects a single aimed heart per shot.
        updateHeartLR(2, heart_lr_prepare, heart_lr_duration, heart_lr_interval, 0, heart_lr_after_wait);
        break;
      case Action::HeartLR2:
        // Same attack with four volleys, left and right twice, and its own prepare time; the other
        // timings are shared with HeartLR.
        updateHeartLR(4, heart_lr_x4_prepare, heart_lr_duration, heart_lr_interval, 0, heart_lr_after_wait);
        break;
      case Action::HardHeartLR:
        // The length given here turns each shot into that many hearts in random directions, as
        // long as it is above 0.
        updateHeartLR(2, hard_heart_lr_prepare, hard_heart_lr_duration, hard_heart_lr_interval,
                      hard_heart_lr_length, hard_heart_lr_after_wait);
        break;
      case Action::Thunder:
        updateThunder();
        break;
      case Action::MiniSunBullet:
        updateMiniSunBullet();
        break;
      case Action::Back:
        updateBack();
        break;
      case Action::SunBulletLR:
        updateSunBulletLR();
        break;
      case Action::None:
        break;
    }
  }
  // Must come after the action, which may have changed is_out_ or fuwa_flag_ in this step, and
  // before the placement, so the node shows the final height.
  updateFloating();
  boss_kit::PlaceNode(higher_position, {0, high, 0});
  boss_kit::PlaceNode(global_position, {x, y, 0});
}

void CommonMultiPartsEnemyLotus::updateFloating() {
  if (is_out_) {
    fly_cnt_ = 0;
    return;
  }
  // While a landing or a stamp controls the height, the hover's count stands still and no recovery
  // shot is fired.
  if (!fuwa_flag_) return;
  const float h =
      boss_kit::FloatHigh(*this, fuwa_curve, fly_cnt_, fuwa_frame, fuwa_high, max_high, warned_no_curve_);
  ++fly_cnt_;
  high = h;
  // The count has already been raised here. With an interval of 120 the shots come when it reaches
  // 119, 239 and so on; 0 or less turns them off.
  if (recovery_interval > 0 && boss_kit::Mod(fly_cnt_, recovery_interval) == recovery_interval - 1)
    boss_kit::Fire(*this, kRecovery, GetDamagePosition());
}

// ---- Attacks ----

void CommonMultiPartsEnemyLotus::updateInfiniteCurveFire() {
  switch (loop_.phase) {
    case 0:
      // Centres the boss in its row first, so the sweep spreads evenly to both sides. The target
      // is picked once and kept for the whole attack.
      SetUpMove(0, tileY);
      loop_.target = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
      loop_.ProgressPhase();
      return;
    case 1:
      if (!Move()) return;
      // The start fields are free once the move has arrived, so they now hold the centre of the
      // figure and the place to return to.
      move_start_x_ = move_goal_x_;
      move_start_y_ = move_goal_y_;
      loop_.ProgressPhase();
      return;
    default: {
      const int n = duration_infinite_move;
      if (loop_.cnt >= n) {
        // Returns to the exact centre, so a curve that does not end at 0 leaves no offset for the
        // next action.
        x = move_start_x_;
        y = move_start_y_;
        ResetPhase();
        return;
      }
      // The figure-eight: x follows the curve once over the sweep, y twice.
      x = Curve(curve_infinite_move, "curve_infinite_move", loop_.cnt, n) * max_x_infinite_move +
          move_start_x_;
      // With a duration of 200, count 50 reads x at a quarter of the curve and y at half. From
      // count 100 on, y's count runs past the duration for its second pass.
      y = move_start_y_ -
          Curve(curve_infinite_move, "curve_infinite_move", 2 * loop_.cnt, n) * max_y_infinite_move;
      // Moves the node now and not just at the end of update(), so code below that reads it sees
      // this step's position.
      boss_kit::PlaceNode(global_position, {x, y, 0});
      const BattleTsukaimaObject* target = loop_.target.Get();
      // The target can vanish during the sweep. The boss then keeps flying its figure without
      // shooting.
      if (target != nullptr && loop_.Every(infinite_move_shoot_interval)) {
        Sound(world(), kSoundFire);
        const float muzzle_y = GetLotusPosition(close_bullet_position).y;
        const float degree = boss_kit::AimDegree({GetPosition().x, muzzle_y, 0}, target);
        boss_kit::Shoot(*this, kFire, {x, muzzle_y, 0}, 0, {degree, infinite_curve_fire_speed, 0, 0});
      }
      ++loop_.cnt;
      return;
    }
  }
}

void CommonMultiPartsEnemyLotus::updateHardFire() {
  if (loop_.Every(hard_fire_interval)) {
    Sound(world(), kSoundFire);
    // One random turn for the whole ring, so the gaps differ between rings while the spacing stays
    // even: 12 bullets lie 30 degrees apart. A length of 0 fires nothing and never reaches the
    // division.
    const float b = world().random().Range(0.0f, 360.0f);
    const float muzzle_y = GetLotusPosition(close_bullet_position).y;
    const int n = hard_fire_length;
    for (int i = 0; i < n; ++i)
      boss_kit::Shoot(*this, kFire, {x, muzzle_y, 0}, 0,
                      {b + static_cast<float>(i) * 360.0f / static_cast<float>(n), hard_fire_speed, 0, 0});
  }
  if (loop_.Wait(duration_hard_fire)) ResetPhase();
}

void CommonMultiPartsEnemyLotus::updateStamping() {
  // Phase 1 flies to the target, 2 to 9 alternate four stamps with four rises, and 10 flies home.
  // The phase number's parity picks stamp or rise, so another stamp means raising both kLastRise
  // and kReturn by 2.
  constexpr int kApproach = 1, kFirstStamp = 2, kLastRise = 9, kReturn = 10;
  const int p = loop_.phase;
  if (p == 0) {
    BattleTsukaimaObject* target = BattleServices::RandomFamiliar(world());
    loop_.target = engine::Ref<BattleTsukaimaObject>(target);
    // Without a target there is no tile to stamp on, so the action ends before anything has been
    // moved.
    if (target == nullptr) {
      ResetPhase();
      return;
    }
    // Saved before the approach, because Move() overwrites tileX and tileY on arrival and the way
    // back would be lost.
    origin_tile_x_ = tileX;
    origin_tile_y_ = tileY;
    // The tile is read once, so all four stamps hit the same place even if the target walks off.
    SetUpMove(target->tileX, target->tileY);
    loop_.ProgressPhase();
    return;
  }
  if (p == kApproach || p == kReturn) {
    if (!Move()) return;
    if (p == kReturn) {
      ResetPhase();
      return;
    }
    // Stops the hover, which would otherwise replace the stamp heights at the end of each step.
    fuwa_flag_ = false;
    loop_.ProgressPhase();
    return;
  }
  // Stamps on the even phases 2 to 8, rises between them and after the last.
  // The step that ends a stamp or a rise raises the count too, so every
  // phase after the first stamp begins at count 1.
  if ((p - kFirstStamp) % 2 == 0) {
    // With a duration_fall of 20 the first stamp runs through counts 0 to 20, and the later ones
    // through 1 to 20, one step shorter.
    if (loop_.cnt < duration_fall) {
      SetHigh(Curve(landing_curve, "landing_curve", loop_.cnt, duration_fall) * max_high);
    } else {
      SetHigh(0);
      boss_kit::Shake(world(), kStampShake, kStampShakeSteps, false, true);
      Sound(world(), kSoundLanding);
      boss_kit::Fire(*this, kStampShock, {x, y, 0});
      loop_.ProgressPhase();
    }
  } else if (loop_.cnt < duration_up) {
    SetHigh(Curve(fly_curve, "fly_curve", loop_.cnt, duration_up) * max_high);
  } else {
    SetHigh(max_high);
    // The last rise gives the height back to the hover and sets up the return, which phase 10 then
    // only has to advance.
    if (p == kLastRise) {
      fuwa_flag_ = true;
      SetUpMove(origin_tile_x_, origin_tile_y_);
    }
    loop_.ProgressPhase();
  }
  ++loop_.cnt;
}

void CommonMultiPartsEnemyLotus::updateCreateMummy() {
  switch (loop_.phase) {
    case 0:
      // The pose is set once, then control falls through, so the wait starts in this same step.
      Pose(AnimeIndex_Prepare);
      loop_.ProgressPhase();
      [[fallthrough]];
    case 1:
      if (!loop_.Wait(create_mummy_prepare)) return;
      Sound(world(), kSoundJump);
      Pose(AnimeIndex_JumpL);
      loop_.ProgressPhase();
      return;
    case 2:
      if (!loop_.Wait(create_mummy_pause_wait)) return;
      Sound(world(), kSoundMummy);
      // Counts uses over the whole fight: a stun before this line costs no use, and one after it
      // does not give the use back.
      ++mummy_create_count_;
      loop_.ProgressPhase();
      return;
    case 3: {
      // The use counter rises before this test: portals on the first max - 1 uses.
      if (loop_.cnt == 0 && mummy_create_count_ < create_mummy_max)
        for (const engine::Vec2& p : create_mummy_positions)
          boss_kit::OpenPortal(*this, BattleMagicCircleFactory::CircleType::Normal, 0, kMummy, BossType::None,
                               create_mummy_length, create_mummy_interval, static_cast<int>(p.x),
                               static_cast<int>(p.y));
      // The gas does not depend on the use counter, so later uses without portals still gas the
      // same tiles.
      if (loop_.Every(create_paralyze_gas_interval))
        for (const engine::Vec2& p : create_mummy_positions)
          boss_kit::Fire(*this, kParalyzeGas, {p.x * kTile, p.y * kTile, 0});
      // Covers the gaps between the portal's items: a length of 4 and an interval of 60 wait 180
      // steps, three gaps for four items. A length of 1 gives no wait.
      if (loop_.Wait(create_mummy_interval * (create_mummy_length - 1))) loop_.ProgressPhase();
      return;
    }
    default:
      if (!loop_.Wait(create_mummy_after_wait)) return;
      Pose(AnimeIndex_Idle);
      ResetPhase();
      return;
  }
}

void CommonMultiPartsEnemyLotus::Heart(const engine::Ref<engine::SceneObject>& muzzle, int length) {
  const BattleTsukaimaObject* target = loop_.target.Get();
  // Checked before the sound, so a volley whose target is gone stays silent. That also holds for
  // the random hearts, which do not aim at it.
  if (target == nullptr) return;
  const engine::Vec3 origin = GetLotusPosition(muzzle);
  Sound(world(), kSoundHeart);
  // One heart aimed at the target, or (length > 0) that many in random directions.
  if (length <= 0) {
    boss_kit::Shoot(*this, kHeart, origin, 0,
                    {boss_kit::AimDegree(origin, target), heart_first_speed, heart_multiple_speed, 0});
    return;
  }
  for (int i = 0; i < length; ++i)
    boss_kit::Shoot(*this, kHeart, origin, 0,
                    {world().random().Range(0.0f, 360.0f), heart_first_speed, heart_multiple_speed, 0});
}

void CommonMultiPartsEnemyLotus::updateHeartLR(int volleys, int prepare, int duration, int interval,
                                               int length, int after_wait) {
  if (loop_.phase == 0) {
    // One target serves all volleys. Phase 0 runs on into phase 1 within the same step.
    loop_.target = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
    Pose(AnimeIndex_Prepare);
    loop_.ProgressPhase();
  }
  const int p = loop_.phase;
  // Two volleys use phases 1 to 6 and rest in phase 7; four use 1 to 12 and rest in 13.
  if (p > 3 * volleys) {
    if (loop_.Wait(after_wait)) ResetPhase();
    return;
  }
  // Volley k has its prepare, pause and fire phases at 1 + 3k, 2 + 3k, 3 + 3k.
  const int k = (p - 1) / 3;
  // Even volleys use the left hand. Phase 5, for example, gives k = 1 and remainder 1: the pause
  // of the right-hand volley.
  const bool left = k % 2 == 0;
  switch ((p - 1) % 3) {
    case 0:
      if (!loop_.Wait(prepare)) return;
      Sound(world(), kSoundHand);
      Pose(left ? AnimeIndex_AttackL : AnimeIndex_AttackR);
      loop_.ProgressPhase();
      return;
    case 1:
      if (loop_.Wait(heart_lr_pause_wait)) loop_.ProgressPhase();
      return;
    default:
      if (loop_.cnt >= duration) {
        // Another volley follows from the prepare pose; after the last one the boss goes to idle
        // for its closing rest.
        Pose(k + 1 < volleys ? AnimeIndex_Prepare : AnimeIndex_Idle);
        loop_.ProgressPhase();
        return;
      }
      if (loop_.Every(interval)) Heart(left ? heart_lr_pos_l : heart_lr_pos_r, length);
      ++loop_.cnt;
      return;
  }
}

void CommonMultiPartsEnemyLotus::updateThunder() {
  switch (loop_.phase) {
    case 0:
      Pose(AnimeIndex_Prepare);
      loop_.ProgressPhase();
      [[fallthrough]];
    case 1:
      if (loop_.Wait(thunder_prepare)) loop_.ProgressPhase();
      return;
    case 2: {
      // Kept at 1 or more because it divides the count below.
      const int interval =
          boss_kit::IntervalAtLeastOne(*this, thunder_interval, "thunder_interval", warned_interval_);
      // The index of the current strike. With an interval of 30 and three points, strikes fall at
      // counts 0, 30 and 60, and count 90 gives 3 and ends the phase. An empty list ends it on the
      // first step.
      const int n = loop_.cnt / interval;
      if (n >= static_cast<int>(thunder_points.size())) {
        Pose(AnimeIndex_Idle);
        loop_.ProgressPhase();
        return;
      }
      if (loop_.cnt % interval == 0) {
        Sound(world(), kSoundThunder);
        Sound(world(), kSoundJump);
        Pose(n % 2 == 0 ? AnimeIndex_JumpL : AnimeIndex_JumpR);
        const engine::Vec2& p = thunder_points[static_cast<std::size_t>(n)];
        boss_kit::Fire(*this, kThunder, {p.x * kTile, p.y * kTile, 0});
      }
      ++loop_.cnt;
      return;
    }
    default:
      if (loop_.Wait(thunder_after_wait)) ResetPhase();
      return;
  }
}

void CommonMultiPartsEnemyLotus::updateMiniSunBullet() {
  switch (loop_.phase) {
    case 0:
      Pose(AnimeIndex_Prepare);
      loop_.ProgressPhase();
      [[fallthrough]];
    case 1: {
      engine::Random& random = world().random();
      if (loop_.Every(mini_sun_bullet_interval)) {
        const struct {
          int pose;
          const engine::Ref<engine::SceneObject>* muzzle;
          int sound;
        } picks[] = {{AnimeIndex_AttackL, &heart_lr_pos_l, kSoundHand},
                     {AnimeIndex_AttackR, &heart_lr_pos_r, kSoundHand},
                     {AnimeIndex_JumpL, &attack_pos_jump_l, kSoundJump},
                     {AnimeIndex_JumpR, &attack_pos_jump_r, kSoundJump}};
        // The bound has to match the number of entries in picks, or the index would leave the
        // array or miss a new entry.
        const auto& pick = picks[random.Range(0, 4)];
        Pose(pick.pose);
        // Remembered because the bullets leave on a later step, when the local pick is gone.
        next_bullet_pos_ = *pick.muzzle;
        Sound(world(), pick.sound);
      }
      // Delays the shot so the pose shows first: an interval of 40 and a timing of 10 fire at
      // counts 10, 50 and 90. The timing must lie below the interval, as a remainder cannot reach
      // it otherwise.
      if (boss_kit::Mod(loop_.cnt, mini_sun_bullet_interval) == mini_sun_bullet_timing) {
        const engine::Vec3 origin = GetLotusPosition(next_bullet_pos_);
        for (int i = 0; i < mini_sun_bullet_length; ++i)
          boss_kit::Shoot(
              *this, kMiniSun, origin, 0,
              {random.Range(0.0f, 360.0f), mini_sun_bullet_first_speed, mini_sun_bullet_multiple_speed, 0});
      }
      // Comes last because it advances the count, which both tests above must see with the same
      // value.
      if (loop_.Wait(mini_sun_bullet_duration)) loop_.ProgressPhase();
      return;
    }
    default:
      if (!loop_.Wait(mini_sun_bullet_lr_after)) return;
      Pose(AnimeIndex_Idle);
      ResetPhase();
      return;
  }
}

void CommonMultiPartsEnemyLotus::updateSunBulletLR() {
  // Two volleys, left then right: prepare, the hand's pose, one large sun
  // straight outwards, and a rest.
  switch (loop_.phase) {
    case 0:
      Pose(AnimeIndex_Prepare);
      loop_.ProgressPhase();
      [[fallthrough]];
    case 1:
    case 4:
      if (!loop_.Wait(sun_bullet_lr_prepare)) return;
      Sound(world(), kSoundHand);
      // The two volleys share their cases, and the phase number tells the hands apart: 1 to 3 are
      // the left volley, 4 to 6 the right.
      Pose(loop_.phase == 1 ? AnimeIndex_AttackL : AnimeIndex_AttackR);
      loop_.ProgressPhase();
      return;
    case 2:
    case 5: {
      if (!loop_.Wait(sun_bullet_lr_pause_wait)) return;
      const bool left = loop_.phase == 2;
      // The sun flies along the x axis, 180 degrees for left and 0 for right, so no target is
      // needed.
      boss_kit::Shoot(*this, kSun, GetLotusPosition(left ? heart_lr_pos_l : heart_lr_pos_r), 0,
                      {left ? 180.0f : 0.0f, sun_bullet_lr_speed, sun_bullet_lr_multiple_speed, 0});
      loop_.ProgressPhase();
      return;
    }
    case 3:
      if (!loop_.Wait(sun_bullet_lr_after)) return;
      // The rest after the left volley leads back to the prepare pose, and the next phase, 4,
      // repeats the wait of phase 1.
      Pose(AnimeIndex_Prepare);
      loop_.ProgressPhase();
      return;
    case 6:
      if (!loop_.Wait(sun_bullet_lr_after)) return;
      // The right volley's rest ends in the idle pose, and the last phase then waits
      // sun_bullet_lr_after once more before the action ends.
      Pose(AnimeIndex_Idle);
      loop_.ProgressPhase();
      return;
    default:
      if (loop_.Wait(sun_bullet_lr_after)) ResetPhase();
      return;
  }
}

}  // namespace game
