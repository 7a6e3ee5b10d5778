/*
 * Runs a large boss that holds one of three rows (back, centre, front) and acts one step at a
 * time. `update` first plays the entrance drop, then draws an action whenever `loop_` is idle and
 * passes each step to that action's method. The methods count through phases in `loop_` and finish
 * with `ResetPhase`, which also records the row for the next draw. `position_` names the row the
 * boss last settled on, while `y` and `high` may be anywhere in between during a move or a jump.
 * The eruption switches the lottery to another phase and leaves the lava showing; death keeps its
 * own phase and count.
 */
#include "game/bosses/CommonMultiPartsEnemyGamot.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"

namespace game {

using Action = CommonMultiPartsEnemyGamot::ActionState;
using Pos = CommonMultiPartsEnemyGamot::GamotPosition;
using boss_kit::MuzzlePoint;
using boss_kit::Ratio;
using boss_kit::Sound;

namespace {
constexpr float kTile = 50.0f;
// Turns degrees into the radians that `std::sin` takes.
constexpr float kRadians = 3.14159265358979f / 180.0f;

// The lottery's action numbers.
constexpr CommonMultiPartsEnemyGamot::Loop::Entry kActions[] = {
    {1, Action::MoveFront}, {2, Action::MoveBack},      {3, Action::Wait},      {10, Action::WingLeftToRight},
    {11, Action::Fire},     {12, Action::Jump},         {13, Action::WingBack}, {20, Action::Eruption},
    {21, Action::Beam},     {22, Action::MiniEruption},
};

// A rig left unset is skipped, so callers need no check of their own.
void PlayRig(const engine::Ref<EnemyMultiPartsAnimeController>& rig, std::string_view clip) {
  if (EnemyMultiPartsAnimeController* r = rig.Get()) r->PlayAnime(clip);
}
}  // namespace

// ---- Rows ----

float CommonMultiPartsEnemyGamot::RowOffset(Pos row) const {
  // An unknown row counts as the back row, so the method returns an offset for any value.
  switch (row) {
    case Pos::Center:
      return position_y_center;
    case Pos::Front:
      return position_y_front;
    case Pos::Back:
    default:
      return position_y_back;
  }
}

// The rows are offsets from the boss's own tile: with `tileY` 2 and an offset of 30 the row lies
// at y = 130.
float CommonMultiPartsEnemyGamot::RowY(Pos row) const {
  return static_cast<float>(tileY) * kTile + RowOffset(row);
}

// One warning flag serves all the curves of this boss; the name passed along tells which curve was
// being read.
float CommonMultiPartsEnemyGamot::Curve(const engine::Curve& curve, const char* name, int count, int steps) {
  return boss_kit::CurveAt(*this, curve, name, count, steps, warned_no_curve_);
}

void CommonMultiPartsEnemyGamot::SetHigh(float h) { boss_kit::SetHigh(*this, h); }

// ---- Life ----

void CommonMultiPartsEnemyGamot::initializeCommonMultiPartsEnemy() {
  boss_kit::StartLottery(action_selector.Get(), *this, &CommonMultiPartsEnemyGamot::GetLotPhase);
  SetHigh(initialize_high);
  loop_ = Loop{};
  appear_phase_ = appear_cnt_ = 0;
  state_ = State::APPEAR;
  if (engine::SceneObject* s = scale.Get()) s->SetLocalScale({1, 1, 1});
  position_ = next_position_ = Pos::Back;
  // Set before the node is placed, since the placing reads `y`.
  y = RowY(Pos::Back);
  boss_kit::PlaceNode(global_position, {x, y, 0});
  // Cleared before `PlayAnimeDefault`, which shows the lava whenever `lot_phase_` is not 0.
  lot_phase_ = lot_pos_ = 0;
  dead_cnt_ = dead_phase_ = 0;
  boss_kit::ShowNode(lava_root, false);
  PlayAnimeDefault();
}

// The resting look, used both at the start and when a stun cuts an action short. It has to undo
// whatever an action may have left behind: flapping wings, an open head, a rig in the middle of a
// clip.
void CommonMultiPartsEnemyGamot::PlayAnimeDefault() {
  for (const auto* rig : {&anime_controller, &anime_body, &anime_head_open})
    if (EnemyMultiPartsAnimeController* r = rig->Get()) r->PlayDefault();
  WingsClip(0);
  if (EnemyAnimeController* lava = anime_controller_lava.Get()) lava->PlayFront(false);
  for (const auto& bubble : anime_controller_lava_bubbles)
    if (EnemyAnimeController* b = bubble.Get()) b->PlayFront(false);
  ShowHead(false);
  // The lava follows the lottery phase and not the action, so a stun after the eruption does not
  // hide it.
  boss_kit::ShowNode(lava_root, lot_phase_ != 0);
}

// The closed and open heads are two separate nodes, switched together so that exactly one is asked
// to show.
void CommonMultiPartsEnemyGamot::ShowHead(bool open) {
  boss_kit::ShowNode(head_root_close, !open);
  boss_kit::ShowNode(head_root_open, open);
}

// Clip 1 goes with the wing sounds wherever it is played here; clip 0 is the one the wings return
// to.
void CommonMultiPartsEnemyGamot::WingsClip(int clip) {
  for (const auto* wing : {&anime_controller_wing_l, &anime_controller_wing_r})
    if (EnemyAnimeController* w = wing->Get()) w->PlayOther(clip, true);
}

// Actions must end through this method and not through `loop_.ResetPhase()` alone, or the next
// draw would be made with the row the boss stood on before.
void CommonMultiPartsEnemyGamot::ResetPhase() {
  loop_.ResetPhase();
  lot_pos_ = static_cast<int>(position_);
}

void CommonMultiPartsEnemyGamot::DestroyChild() { boss_kit::DestroyChild(world(), {}); }

// A draw that yields no action leaves `loop_` as it was.
void CommonMultiPartsEnemyGamot::AfterLot(const MstEnemyAction* action) {
  if (action != nullptr) loop_.Take(action->actionNo, kActions);
}

// Actions that leave the body in place are dropped. The others have to finish: a walk changes
// `position_` only at its end, a jump comes down only in its own later phase, and the eruption
// brings x back from its tremble only when the trembling is over.
void CommonMultiPartsEnemyGamot::OnStun() {
  switch (loop_.state) {
    case Action::None:
    case Action::Wait:
    case Action::WingLeftToRight:
    case Action::Fire:
    case Action::Beam:
    case Action::MiniEruption:
      PlayAnimeDefault();
      ResetPhase();
      break;
    default:
      break;  // a move, the jump, the flight back and the eruption resume after the stun
  }
  // Done for resumed actions as well, so the stun clears the field whichever action was running.
  DestroyChild();
  CommonMultiPartsEnemy::OnStun();
}

void CommonMultiPartsEnemyGamot::OnDead() {
  CommonMultiPartsEnemy::OnDead();
  boss_kit::FadeMusicOnDeath(world());
}

void CommonMultiPartsEnemyGamot::updateDead() {
  switch (dead_phase_) {
    case 0:
      // Repeated on each step of the shake: a boss beaten in mid-jump shakes on the ground, not in
      // the air.
      SetHigh(0);
      boss_kit::NextPhaseOrCount(boss_kit::DeadShake(*this, dead_cnt_, dead_shake_duration, dead_shake_x),
                                 dead_phase_, dead_cnt_);
      break;
    case 1:
      boss_kit::NextPhaseOrCount(dead_cnt_ >= dead_wait, dead_phase_, dead_cnt_);
      break;
    default:
      if (dead_cnt_ < fly_up_duration) {
        // A frame in the list is reached only if it is below `fly_up_duration`. A frame listed
        // twice plays its sounds and shake twice.
        for (int f : fly_up_anime_frames) {
          if (f != dead_cnt_) continue;
          boss_kit::Shake(world(), 25, 60, false, true);
          Sound(world(), kSoundWing);
          Sound(world(), kSoundWingWhoosh);
          Sound(world(), kSoundFlyOff);
          WingsClip(1);
        }
        // The jump uses this same curve but scales it by `fly_up_max_high`; here the scale is the
        // height the boss came in from.
        SetHigh(Curve(fly_up_curve, "fly_up_curve", dead_cnt_, fly_up_duration) * initialize_high);
        ++dead_cnt_;
      } else {
        // Sets the full height whatever value the curve ended on, then ends the enemy.
        SetHigh(initialize_high);
        state = EnemyObjectState::END;
      }
      break;
  }
}

// ---- Steps ----

void CommonMultiPartsEnemyGamot::update() {
  // The order matters: until the entrance is done no action may be drawn, and without a drawn
  // action there is no state to step.
  if (!boss_kit::EntranceDone(*this, &CommonMultiPartsEnemyGamot::updateAppear)) return;
  if (!loop_.DrawIfIdle(*this, action_selector.Get(), warned_no_selector_, kActions)) return;
  switch (loop_.state) {
    case Action::MoveFront:
      updateMove(true);
      break;
    case Action::MoveBack:
      updateMove(false);
      break;
    case Action::Wait:
      updateWait();
      break;
    case Action::WingLeftToRight:
      updateWingLeftToRight();
      break;
    case Action::Fire:
      updateFire();
      break;
    case Action::Jump:
      updateJump();
      break;
    case Action::WingBack:
      updateWingBack();
      break;
    case Action::Eruption:
      updateEruption();
      break;
    case Action::Beam:
      updateBeam();
      break;
    case Action::MiniEruption:
      updateMiniEruption();
      break;
    case Action::None:
      break;
  }
}

// Shared by the entrance and the jump, so both touch down with the same shake, wave and sound.
void CommonMultiPartsEnemyGamot::Landing() {
  SetHigh(0);
  boss_kit::Shake(world(), 25, 60, true, true);
  boss_kit::Fire(*this, kLandingWave, MuzzlePoint(*this, fall_shock_wave_pos));
  Sound(world(), kSoundLanding);
}

void CommonMultiPartsEnemyGamot::updateAppear() {
  if (appear_phase_ == 0) {
    // The curve is read before the count is tested, so its end value is applied too, and `Landing`
    // then sets the height to 0 in the same step. A curve value of 0.25 and an `initialize_high`
    // of 400 give a height of 100.
    SetHigh(Curve(initialize_fall_curve, "initialize_fall_curve", appear_cnt_, duration_initialize_fall) *
            initialize_high);
    if (appear_cnt_ < duration_initialize_fall) {
      ++appear_cnt_;
      return;
    }
    Landing();
    appear_phase_ = 1;
    appear_cnt_ = 0;
    return;
  }
  SetHigh(high);
  if (appear_cnt_ < duration_initialize_wait) {
    ++appear_cnt_;
    return;
  }
  // Comes before the fight begins, so the first draw already finds an idle loop and the recorded
  // row.
  ResetPhase();
  boss_kit::BeginFight(*this, state_);
}

void CommonMultiPartsEnemyGamot::ShockWaves() {
  // Pairs each foot's frame list with the node its waves start from. The table only points at the
  // members, so it copies no list.
  const struct {
    const std::vector<int>* frames;
    const engine::Ref<engine::SceneObject>* foot;
  } feet[] = {{&move_shock_wave_frames_l, &shock_wave_pos_l}, {&move_shock_wave_frames_r, &shock_wave_pos_r}};
  for (const auto& foot : feet)
    for (int f : *foot.frames) {
      // A frame found in both lists sends a wave from each foot on the same step.
      if (f != loop_.cnt) continue;
      Sound(world(), kSoundStep);
      boss_kit::Shake(world(), 25, 30, false, true);
      boss_kit::Fire(*this, kShockWave, MuzzlePoint(*this, *foot.foot));
    }
}

void CommonMultiPartsEnemyGamot::updateMove(bool front) {
  if (loop_.cnt == 0) {
    // One row at a time, and never past the ends: front leads from back to centre and from centre
    // to front, and a boss already at the front ends its walk on the front row again.
    if (front)
      next_position_ = position_ == Pos::Back ? Pos::Center : Pos::Front;
    else
      next_position_ = position_ == Pos::Front ? Pos::Center : Pos::Back;
    PlayRig(anime_controller, "Walk");
  }
  // Called before the duration test, so a wave set for the very last step, count equal to
  // `walk_duration`, still comes.
  ShockWaves();
  if (loop_.cnt < walk_duration) {
    const float step =
        Curve(walk_move_curve, "walk_move_curve", loop_.cnt, walk_duration) * one_step_distance;
    // The front lies towards lower y, hence the minus. The distance is measured from the row being
    // left, so `position_` must not change before the walk is over.
    y = RowY(position_) + (front ? -step : step);
    ++loop_.cnt;
    return;
  }
  position_ = next_position_;
  // Settles on the exact row, even when `one_step_distance` is not the true distance between the
  // two rows.
  y = RowY(position_);
  ResetPhase();
}

void CommonMultiPartsEnemyGamot::updateWait() {
  if (loop_.Wait(wait_duration)) ResetPhase();
}

void CommonMultiPartsEnemyGamot::WingAttack(const engine::Ref<engine::SceneObject>& muzzle) {
  // Only x is taken from the muzzle node.
  const float fx = MuzzlePoint(*this, muzzle).x;
  const int n = wing_left_to_right_bullet_length;
  for (int i = 0; i < n; ++i) {
    // The fan begins half the range before 270 and the range is split into n parts, so the far
    // edge itself gets no bullet. A range of 120 with 6 bullets gives 210, 230, 250, 270, 290 and
    // 310. With n at 0 the loop is never entered and nothing is divided.
    const float degree =
        270.0f - wing_left_to_right_bullet_degree_range / 2.0f +
        static_cast<float>(i) * (wing_left_to_right_bullet_degree_range / static_cast<float>(n));
    // Every row's fans start at the back row's offset.
    boss_kit::Shoot(*this, kWingBullet, {fx, position_y_back, 0}, 0,
                    {degree, wing_bullet_speed, 0, wing_bullet_add_rotate});
  }
}

void CommonMultiPartsEnemyGamot::BothFans() {
  WingAttack(wing_bullet_pos_l);
  WingAttack(wing_bullet_pos_r);
}

void CommonMultiPartsEnemyGamot::updateWingLeftToRight() {
  // Phases 0 and 2 are the left and the right wing, phases 1 and 3 the pauses after them. The
  // second pause ends the action.
  const int p = loop_.phase;
  if (p == 1 || p == 3) {
    if (!loop_.Wait(wing_left_to_right_interval)) return;
    if (p == 1)
      loop_.ProgressPhase();
    else
      ResetPhase();
    return;
  }
  EnemyAnimeController* wing = (p == 0 ? anime_controller_wing_l : anime_controller_wing_r).Get();
  if (loop_.cnt == 0) {
    Sound(world(), kSoundWing);
    Sound(world(), kSoundWingWhoosh);
    if (wing != nullptr) wing->PlayOther(1, true);
  }
  // Tested before the duration, so a `wing_bullet_frame` equal to `wing_duration` still fires; a
  // larger one never would.
  if (loop_.cnt == wing_bullet_frame) WingAttack(p == 0 ? wing_bullet_pos_l : wing_bullet_pos_r);
  if (loop_.cnt < wing_duration) {
    ++loop_.cnt;
    return;
  }
  if (wing != nullptr) wing->PlayOther(0, true);
  loop_.ProgressPhase();
}

// Phase 0 of both the fire and the beam: it shows the open head with a charge effect, waits, then
// plays the opening clip. It returns true on one step only, the one that moves on to phase 1, and
// the beam uses that step to fire once.
bool CommonMultiPartsEnemyGamot::OpenHead(int charge_sound, int charge_id, int before_wait, int open_sound) {
  if (loop_.cnt == 0) {
    ShowHead(true);
    Sound(world(), charge_sound);
    boss_kit::Fire(*this, charge_id, MuzzlePoint(*this, fire_pos));
  }
  // A wait of 0 puts the charge and the opening into the same step.
  if (loop_.cnt < before_wait) {
    ++loop_.cnt;
    return false;
  }
  PlayRig(anime_head_open, "Open");
  loop_.ProgressPhase();
  Sound(world(), open_sound);
  return true;
}

// Phases 2 and 3 of both the fire and the beam. The caller starts the "Close" clip on the open
// head when it enters phase 2, so `after_wait` is the time that clip can be seen before the closed
// head takes its place.
void CommonMultiPartsEnemyGamot::CloseHead(int after_wait, int close_wait) {
  if (loop_.phase == 2) {
    if (loop_.cnt >= after_wait) {
      ShowHead(false);
      loop_.ProgressPhase();
    } else {
      ++loop_.cnt;
    }
    return;
  }
  if (loop_.Wait(close_wait)) ResetPhase();
}

void CommonMultiPartsEnemyGamot::updateFire() {
  switch (loop_.phase) {
    case 0:
      OpenHead(kSoundFireCharge, kFireCharge, fire_before_wait, kSoundFire);
      break;
    case 1:
      // The duration is tested before the shot, so the closing step fires nothing: a duration of
      // 60 with an interval of 20 gives balls at counts 0, 20 and 40.
      if (loop_.cnt >= fire_duration) {
        loop_.ProgressPhase();
        PlayRig(anime_head_open, "Close");
        break;
      }
      if (loop_.Every(fire_interval))
        boss_kit::Shoot(*this, kFireBall, MuzzlePoint(*this, fire_pos), 0, {270.0f, fire_speed, 0, 0});
      ++loop_.cnt;
      break;
    default:
      CloseHead(fire_after_wait, fire_after_close_wait);
      break;
  }
}

void CommonMultiPartsEnemyGamot::updateJump() {
  // Phase 0 rises, phase 1 falls, the last one rests after the landing.
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt < fly_up_duration) {
        for (int f : fly_up_anime_frames) {
          if (f == loop_.cnt) {
            Sound(world(), kSoundWing);
            Sound(world(), kSoundWingWhoosh);
            WingsClip(1);
          }
          // Each flap is followed by both fans after a delay: a flap at frame 10 with a
          // `wing_bullet_frame` of 5 fires at count 15. If the sum reaches `fly_up_duration`, the
          // rise is over first and those fans do not come.
          if (f + wing_bullet_frame == loop_.cnt) BothFans();
        }
        high = Curve(fly_up_curve, "fly_up_curve", loop_.cnt, fly_up_duration) * fly_up_max_high;
        ++loop_.cnt;
        return;
      }
      // The exact top, whatever the rising curve ended on. The falling curve is scaled by the same
      // height, so a fall curve that begins at 1 joins without a jump.
      high = fly_up_max_high;
      WingsClip(0);
      loop_.ProgressPhase();
      break;
    case 1:
      if (loop_.cnt < fall_duration) {
        high = Curve(fall_curve, "fall_curve", loop_.cnt, fall_duration) * fly_up_max_high;
        ++loop_.cnt;
        return;
      }
      Landing();
      loop_.ProgressPhase();
      break;
    default:
      if (loop_.Wait(fall_shock_wait)) ResetPhase();
      break;
  }
}

// Flies from any row to the back row, flapping and firing both fans on the way. From the back row
// itself the boss stays in place but still fires.
void CommonMultiPartsEnemyGamot::updateWingBack() {
  if (loop_.phase != 0) {
    if (loop_.Wait(wing_back_after_wait)) ResetPhase();
    return;
  }
  if (loop_.cnt == 0) Sound(world(), kSoundWingBack);
  if (loop_.cnt >= wing_back_duration) {
    // The row changes only on arrival, because until then `position_` marks where the flight
    // began.
    position_ = Pos::Back;
    y = RowY(Pos::Back);
    loop_.ProgressPhase();
    WingsClip(0);
    return;
  }
  if (loop_.Every(wing_back_interval)) {
    Sound(world(), kSoundWing);
    Sound(world(), kSoundWingWhoosh);
    WingsClip(1);
  }
  // Repeats the fans once in each flap interval: with an interval of 30 and a bullet frame of 8
  // they come at counts 8, 38 and 68. The bullet frame must be below the interval to be met.
  if (boss_kit::Mod(loop_.cnt, wing_back_interval) == wing_bullet_frame) BothFans();
  const float t = Curve(curve_wing_back, "curve_wing_back", loop_.cnt, wing_back_duration);
  // With offsets of -100 for the front and 100 for the back, a curve value of 0.25 puts the boss
  // at -50 from its tile.
  y = static_cast<float>(tileY) * kTile + enemy_kind::Lerp(RowOffset(position_), position_y_back, t);
  ++loop_.cnt;
}

// A sideways swing that grows from nothing to its full width. With 100 steps of shaking, a period
// of 20 and a maximum of 10, count 5 gives 0.05 * 1 * 10 = 0.5 and count 25 gives 2.5.
float CommonMultiPartsEnemyGamot::EruptionTremble(int c) const {
  // A period of 0 gives the angle 0 (a division by 0 gives 0).
  const float angle = eruption_shake_oneset_frame == 0
                          ? 0.0f
                          : static_cast<float>(c) * 360.0f / static_cast<float>(eruption_shake_oneset_frame);
  return Ratio(c, eruption_before_shake_duration) * std::sin(angle * kRadians) * eruption_max_shake;
}

// Spreads the stones evenly upwards from the lowest height: between 200 and 600, four stones start
// at 200, 300, 400 and 500. The top height itself is not used, since i stays below n. The check
// for 0 guards the division.
float CommonMultiPartsEnemyGamot::StoneHigh(int i, int n) const {
  if (n == 0) return min_height_stone;
  return min_height_stone +
         static_cast<float>(i) * (max_height_stone - min_height_stone) / static_cast<float>(n);
}

void CommonMultiPartsEnemyGamot::StoneRain(int n) {
  boss_kit::StoneBreak brk;
  brk.first_id = kStoneFragment;
  brk.first_num = fall_stones_broken_num;
  brk.second_id = kStoneDust;
  brk.second_num = 1;
  engine::Random& random = world().random();
  // Used as half the side of a square around the point (0, 0): x and y are drawn separately, so a
  // stone can land in a corner farther away than this value.
  const float r = fall_stones_area_radius;
  for (int i = 0; i < n; ++i) {
    // Two statements keep the order of the draws fixed. Inside the call's argument list C++ would
    // leave open which of the two is drawn first.
    const float sx = random.Range(-r, r);
    const float sy = random.Range(-r, r);
    boss_kit::DropStone(*this, kStone, sx, sy, StoneHigh(i, n), 0.0f, fall_stones_wait, brk);
  }
}

void CommonMultiPartsEnemyGamot::updateEruption() {
  // Taken from the tile on every step, so the tremble is always added to the same place and cannot
  // build up.
  const float home_x = static_cast<float>(tileX) * kTile;
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt == 0) {
        // Set on the first step and not at the end; only initialization puts it back to 0, so the
        // later draws of the fight use the new phase.
        lot_phase_ = kLotPhaseAfterEruption;
        boss_kit::ShowNode(lava_root, true);
        Sound(world(), kSoundLavaRise);
        boss_kit::Shake(world(), 10, eruption_before_shake_duration, false, true);
      }
      if (loop_.cnt < eruption_before_shake_duration) {
        x = home_x + EruptionTremble(loop_.cnt);
        ++loop_.cnt;
        return;
      }
      Sound(world(), kSoundEruption);
      boss_kit::Fire(*this, kEruptionEffect, MuzzlePoint(*this, eruption_eff_pos));
      boss_kit::Shake(world(), 30, eruption_duration, true, true);
      Sound(world(), kSoundRumble);
      // All the stones are created in this one step; their differing heights are what sets them
      // apart.
      StoneRain(eruption_stones_num);
      // Takes away the last tremble before the phase changes, as no later phase touches x.
      x = home_x;
      loop_.ProgressPhase();
      break;
    case 1:
      // The same duration was given to the camera shake, so the two are meant to run side by side.
      if (loop_.Wait(eruption_duration)) loop_.ProgressPhase();
      break;
    default:
      if (loop_.Wait(eruption_after_duration)) ResetPhase();
      break;
  }
}

void CommonMultiPartsEnemyGamot::updateBeam() {
  switch (loop_.phase) {
    case 0:
      // `OpenHead` moves on to phase 1 in the same step it returns true, so the beam is fired once
      // and this case is not entered again.
      if (OpenHead(kSoundHeadOpen, kBeamCharge, beam_before_wait, kSoundBeam))
        boss_kit::Fire(*this, kBeam, MuzzlePoint(*this, fire_pos));
      break;
    case 1:
      // This count only times how long the head stays open; nothing here tells the beam itself to
      // stop.
      if (loop_.cnt >= beam_duration) {
        loop_.ProgressPhase();
        PlayRig(anime_head_open, "Close");
      } else {
        ++loop_.cnt;
      }
      break;
    default:
      CloseHead(beam_after_wait, beam_after_close_wait);
      break;
  }
}

// A short form of the eruption without phases: no tremble, no lava and no change of the lottery
// phase, so it can be drawn again without altering the fight.
void CommonMultiPartsEnemyGamot::updateMiniEruption() {
  // Tested first, so a duration of 0 ends the action before any stone or effect appears.
  if (loop_.cnt >= mini_eruption_duration) {
    ResetPhase();
    return;
  }
  if (loop_.cnt == 0) {
    Sound(world(), kSoundEruption);
    boss_kit::Fire(*this, kMiniEruptionEffect, MuzzlePoint(*this, eruption_eff_pos));
    boss_kit::Shake(world(), 30, mini_eruption_duration, true, true);
    Sound(world(), kSoundRumble);
    StoneRain(miniruption_stones_num);
  }
  ++loop_.cnt;
}

void CommonMultiPartsEnemyGamot::Describe(engine::TypeBuilder<CommonMultiPartsEnemyGamot>& t) {
  using T = CommonMultiPartsEnemyGamot;
  // The registered names are the strings, spelled exactly like their members, odd spellings such
  // as `miniruption_stones_num` included. Renaming a member does not rename its string.
  t.Base<CommonMultiPartsEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("anime_body", &T::anime_body)
      .Field("anime_head_open", &T::anime_head_open)
      .Field("anime_controller_wing_l", &T::anime_controller_wing_l)
      .Field("anime_controller_wing_r", &T::anime_controller_wing_r)
      .Field("anime_controller_lava", &T::anime_controller_lava)
      .Field("anime_controller_lava_bubbles", &T::anime_controller_lava_bubbles)
      .Field("lava_root", &T::lava_root)
      .Field("head_root_close", &T::head_root_close)
      .Field("head_root_open", &T::head_root_open)
      .Field("position_y_back", &T::position_y_back)
      .Field("position_y_center", &T::position_y_center)
      .Field("position_y_front", &T::position_y_front)
      .Field("one_step_distance", &T::one_step_distance)
      .Field("dead_shake_duration", &T::dead_shake_duration)
      .Field("dead_shake_x", &T::dead_shake_x)
      .Field("dead_wait", &T::dead_wait)
      .Field("duration_initialize_fall", &T::duration_initialize_fall)
      .Field("duration_initialize_wait", &T::duration_initialize_wait)
      .Field("initialize_fall_curve", &T::initialize_fall_curve)
      .Field("initialize_high", &T::initialize_high)
      .Field("walk_duration", &T::walk_duration)
      .Field("walk_move_curve", &T::walk_move_curve)
      .Field("move_shock_wave_frames_l", &T::move_shock_wave_frames_l)
      .Field("move_shock_wave_frames_r", &T::move_shock_wave_frames_r)
      .Field("shock_wave_pos_l", &T::shock_wave_pos_l)
      .Field("shock_wave_pos_r", &T::shock_wave_pos_r)
      .Field("wait_duration", &T::wait_duration)
      .Field("wing_duration", &T::wing_duration)
      .Field("wing_left_to_right_interval", &T::wing_left_to_right_interval)
      .Field("wing_left_to_right_bullet_length", &T::wing_left_to_right_bullet_length)
      .Field("wing_left_to_right_bullet_degree_range", &T::wing_left_to_right_bullet_degree_range)
      .Field("wing_bullet_add_rotate", &T::wing_bullet_add_rotate)
      .Field("wing_bullet_speed", &T::wing_bullet_speed)
      .Field("wing_bullet_pos_l", &T::wing_bullet_pos_l)
      .Field("wing_bullet_pos_r", &T::wing_bullet_pos_r)
      .Field("wing_bullet_frame", &T::wing_bullet_frame)
      .Field("fire_before_wait", &T::fire_before_wait)
      .Field("fire_duration", &T::fire_duration)
      .Field("fire_interval", &T::fire_interval)
      .Field("fire_speed", &T::fire_speed)
      .Field("fire_after_wait", &T::fire_after_wait)
      .Field("fire_after_close_wait", &T::fire_after_close_wait)
      .Field("fire_pos", &T::fire_pos)
      .Field("fly_up_curve", &T::fly_up_curve)
      .Field("fall_curve", &T::fall_curve)
      .Field("fly_up_duration", &T::fly_up_duration)
      .Field("fall_duration", &T::fall_duration)
      .Field("fly_up_max_high", &T::fly_up_max_high)
      .Field("fly_up_anime_frames", &T::fly_up_anime_frames)
      .Field("fall_shock_wave_pos", &T::fall_shock_wave_pos)
      .Field("fall_shock_wait", &T::fall_shock_wait)
      .Field("curve_wing_back", &T::curve_wing_back)
      .Field("wing_back_duration", &T::wing_back_duration)
      .Field("wing_back_interval", &T::wing_back_interval)
      .Field("wing_back_after_wait", &T::wing_back_after_wait)
      .Field("eruption_max_shake", &T::eruption_max_shake)
      .Field("eruption_before_shake_duration", &T::eruption_before_shake_duration)
      .Field("eruption_shake_oneset_frame", &T::eruption_shake_oneset_frame)
      .Field("eruption_eff_pos", &T::eruption_eff_pos)
      .Field("eruption_duration", &T::eruption_duration)
      .Field("eruption_after_duration", &T::eruption_after_duration)
      .Field("eruption_stones_num", &T::eruption_stones_num)
      .Field("min_height_stone", &T::min_height_stone)
      .Field("max_height_stone", &T::max_height_stone)
      .Field("fall_stones_area_radius", &T::fall_stones_area_radius)
      .Field("fall_stones_wait", &T::fall_stones_wait)
      .Field("fall_stones_broken_num", &T::fall_stones_broken_num)
      .Field("beam_before_wait", &T::beam_before_wait)
      .Field("beam_duration", &T::beam_duration)
      .Field("beam_after_wait", &T::beam_after_wait)
      .Field("beam_after_close_wait", &T::beam_after_close_wait)
      .Field("mini_eruption_duration", &T::mini_eruption_duration)
      .Field("miniruption_stones_num", &T::miniruption_stones_num);
}

}  // namespace game
