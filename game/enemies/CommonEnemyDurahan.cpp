/*
 * Each update draws an action when loop_ is idle, runs one step of that action's handler, then
 * lets the base walker move only if is_movable_ is set. Handlers share loop_.phase and loop_.cnt
 * and hand over by changing the phase, so a new phase first runs on the following update.
 * SharedPhase carries the slash and thunder actions up to their attack and away from it; the runs,
 * the jumps and ProtectAndRun spell out their own phases but use the same WarpTest and Finish.
 * Finish closes every action and frees the loop for the next draw.
 */
#include "game/enemies/CommonEnemyDurahan.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

using Phase = CommonEnemyDurahan::DurahanActionPhase;
using Action = CommonEnemyDurahan::ActionState;

namespace {
// The lottery's action numbers.
constexpr CommonEnemyDurahan::Loop::Entry kActions[] = {
    {1, Action::ProtectAndRun}, {10, Action::RunTop},          {11, Action::RunBottom},
    {12, Action::RunJumpTop},   {13, Action::RunJumpBottom},   {20, Action::Thunderx4},
    {21, Action::Slashx3},      {30, Action::ThunderBullet},   {31, Action::Thunderx8},
    {32, Action::Slashx3_5Way}, {33, Action::ProtectOrBullet},
};
}  // namespace

void CommonEnemyDurahan::Sound(int id) { PlayBattleSE(world(), id); }

void CommonEnemyDurahan::PlayClip(int index) {
  if (EnemyAnimeController* a = anime_controller.Get()) a->PlayOther(index, true);
}

void CommonEnemyDurahan::initializeCommonEnemy() {
  if (EnemyActionSelector* s = action_selector.Get()) s->Init();
  // The target tile fields are not cleared with the target: the actions that read them go through
  // PickTarget first, which fills them.
  target_.Reset();
  is_movable_ = false;
  loop_.ResetPhase();
  jump_start_x_ = jump_start_y_ = 0;
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyDurahan::updateMoveStart() {
  dir_ = Direction::RIGHT;
  nextTileX = tileX + 1;
  nextTileY = tileY;
  updateAnime();
  state_ = State::MOVE;
  move_distance_ = 0;
}

void CommonEnemyDurahan::update() {
  if (state_ == State::INIT) {
    initializeCommonEnemy();
    return;
  }
  if (!loop_.DrawIfIdle(*this, action_selector.Get(), warned_no_selector_, kActions))
    return;  // idle, still hittable
  switch (loop_.state) {
    case ActionState::None:
      break;
    case ActionState::ProtectAndRun:
      updateProtectAndRun();
      break;
    case ActionState::RunTop:
      updateRun(warp_t);
      break;
    case ActionState::RunBottom:
      updateRun(warp_b);
      break;
    case ActionState::RunJumpTop:
      updateRunJump(warp_t, warp_b);
      break;
    case ActionState::RunJumpBottom:
      updateRunJump(warp_b, warp_t);
      break;
    case ActionState::Thunderx4:
      updateThunder(4);
      break;
    case ActionState::Slashx3:
      updateSlashx3(false);
      break;
    case ActionState::ThunderBullet:
      updateThunderBullet();
      break;
    case ActionState::Thunderx8:
      updateThunder(8);
      break;
    case ActionState::Slashx3_5Way:
      updateSlashx3(true);
      break;
    case ActionState::ProtectOrBullet:
      updateProtectOrBullet();
      break;
  }
  // Tested after the handler, so a flag changed in this step counts at once. StopAtCentre and
  // WarpTest thereby keep the walker from moving off the position they have just set, while
  // EnterRow starts the walk in the same step.
  if (is_movable_) CommonEnemy::update();
}

void CommonEnemyDurahan::AfterLot(const MstEnemyAction* action) {
  if (action != nullptr) loop_.Take(action->actionNo, kActions);
}

// ---- Shared phases ----

void CommonEnemyDurahan::StopAtCentre() {
  // Both the tile and the position are set, so the attacks start from the exact centre column. The
  // row is left as EnterRow set it.
  tileX = 0;
  x = 0;
  is_movable_ = false;
  PlayClip(kClipSetUp);
  Sound(kSoundStopA);
  Sound(kSoundStopB);
  GoTo(Phase::_03_SetUp);
}

void CommonEnemyDurahan::WarpTest() {
  if (tileX < warp_r) return;
  is_movable_ = false;
  GoTo(Phase::_08_Finish);
  // Tile and position must move together, because the next action's walk and its column tests go
  // by tileX. The row stays the old one until that action calls EnterRow. The count is not
  // touched, so the finish wait goes on from whatever the phase before left in it.
  tileX = warp_l;
  x = static_cast<float>(warp_l) * kStepLength;
  SetMuteki(true);
}

void CommonEnemyDurahan::Finish(int finish_wait) {
  // Also reached without a warp, when PickTarget finds no familiar; the wait is then served on the
  // spot and SetMuteki(false) changes nothing this action had set.
  if (!loop_.Wait(finish_wait)) return;
  loop_.ResetPhase();
  SetMuteki(false);
  is_movable_ = true;
  // The next action starts at count 1.
  ++loop_.cnt;
}

bool CommonEnemyDurahan::SharedPhase(int row, const Waits& waits) {
  // True means the step is used up and the caller must return; false comes only in _04_Action,
  // where the caller runs its own attack. The caller has to move on to _05_After itself, which
  // ActionOver does, since nothing here leaves _04_Action.
  switch (loop_.phase) {
    case Phase::_00_None:
      EnterRow(row);
      GoTo(Phase::_01_FromLeft);
      return true;
    case Phase::_01_FromLeft:
      // Tests for at or past the centre, so a knight that starts an action to the right of column
      // 0 is brought back to it on the first step of this phase.
      if (tileX >= 0) StopAtCentre();
      return true;
    case Phase::_03_SetUp:
      // Entering the row and walking in leave the count alone, so from the second action on this
      // wait starts at 1 and is one step shorter than in the first. Clearing the count afterwards
      // lets the attack's own timing start at 0.
      if (loop_.Wait(waits.setup)) {
        loop_.cnt = 0;
        GoTo(Phase::_04_Action);
      }
      return true;
    case Phase::_05_After:
      if (loop_.Wait(waits.after)) {
        loop_.cnt = 0;
        GoTo(Phase::_07_ToRight);
        is_movable_ = true;
      }
      return true;
    case Phase::_07_ToRight:
      WarpTest();
      return true;
    case Phase::_08_Finish:
      Finish(waits.finish);
      return true;
    case Phase::_02_PreCenterToCenter:
    case Phase::_06_CenterToPreCenter:
      return true;
    case Phase::_04_Action:
      return false;
  }
  return true;
}

// ---- Actions ----

void CommonEnemyDurahan::updateSlashx3(bool five_way) {
  if (SharedPhase(warp_t, {setup_wait_slashx3, after_wait_slashx3, finish_wait_slashx3})) return;
  // Must come before the interval test: with the defaults the phase ends at count 40 * 3 = 120,
  // itself a multiple of 40, and a fourth slash would otherwise go out there.
  if (ActionOver(interval_frame_slashx3 * bullet_length_slashx3)) return;
  if (loop_.Every(interval_frame_slashx3)) {
    PlayClip(kClipSlash);
    Sound(kSoundSlash);
    if (five_way) {
      // The fan is centred on 270 degrees, the direction of the single slash: with a spacing of 15
      // the five waves leave at 240, 255, 270, 285 and 300.
      for (int i = 0; i < 5; ++i)
        enemy_kind::QueueMovingBullet(world(), kSlashWave, x, y, 0, this, nullptr,
                                      270.0f - 2.0f * interval_degree_5way + interval_degree_5way * i,
                                      bullet_speed_slashx3);
    } else {
      enemy_kind::QueueMovingBullet(world(), kSlashWave, x, y, 0, this, nullptr, 270.0f,
                                    bullet_speed_slashx3);
    }
  }
  ++loop_.cnt;
}

void CommonEnemyDurahan::ThunderVolleys() {
  if (ActionOver(frame_thunder_bullet)) return;
  if (loop_.Every(interval_frame_thunder_bullet)) {
    Sound(kSoundThunderBullet);
    // The count doubles as the starting angle in degrees, so the ring turns as the phase goes on.
    // With six ways the bullets are 60 degrees apart: the volley at count 0 starts at 0, the one
    // at count 8 at 8, 68, 128 and so on. A way count of 0 skips the loop, and with it the
    // division.
    const float base = static_cast<float>(loop_.cnt);
    for (int i = 0; i < way_thunder_bullet; ++i)
      enemy_kind::QueueMovingBullet(world(), kThunderBullet, x, y, 0, this, nullptr,
                                    base + 360.0f / static_cast<float>(way_thunder_bullet) * i,
                                    bullet_speed_thunder_bullet);
  }
  ++loop_.cnt;
}

void CommonEnemyDurahan::updateThunderBullet() {
  if (SharedPhase(warp_b, {setup_wait_thunder_bullet, after_wait_thunder_bullet, finish_wait_thunder_bullet}))
    return;
  ThunderVolleys();
}

void CommonEnemyDurahan::updateProtectOrBullet() {
  const Waits waits{setup_wait_thunder_bullet, after_wait_thunder_bullet, finish_wait_thunder_bullet};
  // The end of the set-up is caught before SharedPhase sees it, which would otherwise go straight
  // to the volleys without looking for a barrier. Until then the test fails and SharedPhase does
  // the counting. The barrier is looked for only at this moment, not again during the volleys.
  if (loop_.phase == Phase::_03_SetUp && loop_.cnt >= waits.setup) {
    loop_.cnt = 0;
    GoTo(Phase::_04_Action);
    // A barrier still standing gives way to thunder-bullet volleys.
    if (!enemy_kind::IsBulletLive(world(), kBarrier)) {
      Sound(kSoundBarrier);
      enemy_kind::QueueBullet(world(), kBarrier, x, y, 0, this, this);
      GoTo(Phase::_05_After);
    }
    return;
  }
  if (SharedPhase(warp_t, waits)) return;
  ThunderVolleys();
}

void CommonEnemyDurahan::ReadTargetTile() {
  // A familiar that has gone leaves the last tile read.
  if (const BattleTsukaimaObject* t = target_.Get()) {
    target_tile_x_ = t->tileX;
    target_tile_y_ = t->tileY;
  }
}

bool CommonEnemyDurahan::PickTarget() {
  target_ = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
  if (!target_) {
    GoTo(Phase::_08_Finish);
    return false;
  }
  ReadTargetTile();
  return true;
}

void CommonEnemyDurahan::EnterRow(int row) {
  tileY = row;
  y = static_cast<float>(row) * kStepLength;
  is_movable_ = true;
}

bool CommonEnemyDurahan::ActionOver(int steps) {
  // A false result leaves the count as it is, so the caller has to raise it at the end of its step
  // or the phase would never end.
  if (loop_.cnt < steps) return false;
  loop_.cnt = 0;
  GoTo(Phase::_05_After);
  return true;
}

bool CommonEnemyDurahan::Leap(float gx, float gy, float t) {
  // Each step interpolates from the fixed take-off point, not from the last position, so a goal
  // that moves during the leap bends the path but still is reached on time.
  x = enemy_kind::Lerp(jump_start_x_, gx, t);
  y = enemy_kind::Lerp(jump_start_y_, gy, t);
  high =
      jump_height_run_jump * enemy_kind::EvaluateCurve(*this, jump_curve, "jump_curve", t, warned_no_curve_);
  if (!loop_.Wait(jump_frame_run_jump)) return false;
  // The landing sets height and position outright, so neither the curve's last value nor rounding
  // in the interpolation leaves the knight off the ground or off its goal. Only x and y are set;
  // the tile is the caller's to update.
  high = 0;
  x = gx;
  y = gy;
  loop_.cnt = 0;
  return true;
}

void CommonEnemyDurahan::updateThunder(int strikes) {
  // The target is picked before SharedPhase enters the row, so without a familiar the knight
  // neither changes row nor walks in.
  if (loop_.phase == Phase::_00_None && !PickTarget()) return;
  if (SharedPhase(warp_t, {setup_wait_thunder, after_wait_thunder, finish_wait_thunder})) return;
  if (ActionOver(strikes * interval_frame_thunder)) return;
  if (loop_.Every(interval_frame_thunder)) {
    BattleServices::Shake(world(), 20, 60, false, true);
    Sound(kSoundLightning);
    ReadTargetTile();
    // The strikes sweep from left to right while the row is the familiar's at that moment.
    // Dividing by strikes - 1 intervals puts the last strike on the right end: four strikes 40
    // counts apart divide by 120, giving -240, -80, 80 and 240.
    const float px = enemy_kind::Lerp(thunder_pos_x_left, thunder_pos_x_right,
                                      enemy_kind::Ratio(loop_.cnt, interval_frame_thunder * (strikes - 1)));
    enemy_kind::QueueBullet(world(), kLightning, px, static_cast<float>(target_tile_y_) * kStepLength, 0,
                            this, nullptr);
  }
  ++loop_.cnt;
}

void CommonEnemyDurahan::updateProtectAndRun() {
  // Takes place where the knight stands, with no row entry and no walk to the centre. The barrier
  // is raised without asking whether one is still live, unlike in updateProtectOrBullet.
  switch (loop_.phase) {
    case Phase::_00_None:
      Sound(kSoundStopA);
      Sound(kSoundStopB);
      GoTo(Phase::_03_SetUp);
      return;
    case Phase::_03_SetUp:
      if (loop_.Wait(setup_wait_protect_and_run)) {
        loop_.cnt = 0;
        GoTo(Phase::_04_Action);
        PlayClip(kClipSetUp);
      }
      return;
    case Phase::_04_Action:
      Sound(kSoundBarrier);
      enemy_kind::QueueBullet(world(), kBarrier, x, y, 0, this, this);
      GoTo(Phase::_05_After);
      return;
    case Phase::_05_After: {
      // The count is raised first and carried on into the finish wait.
      const int before = loop_.cnt++;
      // With the defaults this passes when before is 60, leaving the count at 61, so the finish
      // wait of 90 has only 29 counts left to go.
      if (before >= after_wait_protect_and_run) {
        GoTo(Phase::_07_ToRight);
        updateAnime();
        is_movable_ = true;
      }
      return;
    }
    case Phase::_07_ToRight:
      WarpTest();
      return;
    case Phase::_08_Finish:
      Finish(finish_wait_protect_and_run);
      return;
    default:
      return;
  }
}

void CommonEnemyDurahan::updateRun(int row) {
  // A plain crossing: the row is entered and the knight walks straight to the exit column, with no
  // stop and no attack queued here.
  switch (loop_.phase) {
    case Phase::_00_None:
      EnterRow(row);
      GoTo(Phase::_07_ToRight);
      return;
    case Phase::_07_ToRight:
      WarpTest();
      return;
    case Phase::_08_Finish:
      Finish(finish_wait_run);
      return;
    default:
      return;
  }
}

void CommonEnemyDurahan::updateRunJump(int row, int landing_row) {
  // Taken before Leap raises the count, and used only by the two leap phases. The first leap of a
  // later action starts at count 1, so at 1/40 = 0.025 of the way with the default length; the
  // second starts at 0 because Leap clears the count on landing.
  const float t = enemy_kind::Ratio(loop_.cnt, jump_frame_run_jump);
  switch (loop_.phase) {
    case Phase::_00_None:
      if (!PickTarget()) return;
      EnterRow(row);
      GoTo(Phase::_01_FromLeft);
      return;
    case Phase::_01_FromLeft:
      if (tileX >= jump_l) {
        tileX = jump_l;
        x = static_cast<float>(jump_l) * kStepLength;
        jump_start_x_ = x;
        jump_start_y_ = y;
        is_movable_ = false;
        Sound(kSoundJump);
        PlayClip(kClipJump);
        GoTo(Phase::_02_PreCenterToCenter);
      }
      return;
    case Phase::_02_PreCenterToCenter: {
      // The leap follows the familiar's tile, read on every step.
      ReadTargetTile();
      const float gx = static_cast<float>(target_tile_x_) * kStepLength;
      const float gy = static_cast<float>(target_tile_y_) * kStepLength;
      if (Leap(gx, gy, t)) GoTo(Phase::_04_Action);
      return;
    }
    case Phase::_04_Action:
      enemy_kind::QueueBullet(world(), kLandingShock, x, y, 0, this, nullptr);
      // The landing point becomes the take-off point of the second leap; without this the knight
      // would jump back to where the first one began.
      jump_start_x_ = x;
      jump_start_y_ = y;
      Sound(kSoundJump);
      GoTo(Phase::_06_CenterToPreCenter);
      return;
    case Phase::_06_CenterToPreCenter: {
      const float gx = static_cast<float>(jump_r) * kStepLength;
      const float gy = static_cast<float>(landing_row) * kStepLength;
      if (Leap(gx, gy, t)) {
        // Leap moved only the position, so the tile still is the take-off tile. It is brought into
        // line before walking resumes, as the walk and WarpTest go by tileX.
        tileX = jump_r;
        tileY = landing_row;
        is_movable_ = true;
        updateAnime();
        GoTo(Phase::_07_ToRight);
      }
      return;
    }
    case Phase::_07_ToRight:
      WarpTest();
      return;
    case Phase::_08_Finish:
      Finish(finish_wait_run_jump);
      return;
    default:
      return;
  }
}

void CommonEnemyDurahan::Describe(engine::TypeBuilder<CommonEnemyDurahan>& t) {
  using T = CommonEnemyDurahan;
  t.Base<CommonEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("warp_l", &T::warp_l)
      .Field("warp_r", &T::warp_r)
      .Field("warp_t", &T::warp_t)
      .Field("warp_b", &T::warp_b)
      .Field("jump_l", &T::jump_l)
      .Field("jump_r", &T::jump_r)
      .Field("jump_curve", &T::jump_curve)
      .Field("setup_wait_protect_and_run", &T::setup_wait_protect_and_run)
      .Field("after_wait_protect_and_run", &T::after_wait_protect_and_run)
      .Field("finish_wait_protect_and_run", &T::finish_wait_protect_and_run)
      .Field("finish_wait_run", &T::finish_wait_run)
      .Field("jump_frame_run_jump", &T::jump_frame_run_jump)
      .Field("jump_height_run_jump", &T::jump_height_run_jump)
      .Field("finish_wait_run_jump", &T::finish_wait_run_jump)
      .Field("setup_wait_slashx3", &T::setup_wait_slashx3)
      .Field("interval_frame_slashx3", &T::interval_frame_slashx3)
      .Field("bullet_length_slashx3", &T::bullet_length_slashx3)
      .Field("bullet_speed_slashx3", &T::bullet_speed_slashx3)
      .Field("after_wait_slashx3", &T::after_wait_slashx3)
      .Field("finish_wait_slashx3", &T::finish_wait_slashx3)
      .Field("interval_degree_5way", &T::interval_degree_5way)
      .Field("setup_wait_thunder_bullet", &T::setup_wait_thunder_bullet)
      .Field("interval_frame_thunder_bullet", &T::interval_frame_thunder_bullet)
      .Field("frame_thunder_bullet", &T::frame_thunder_bullet)
      .Field("bullet_speed_thunder_bullet", &T::bullet_speed_thunder_bullet)
      .Field("way_thunder_bullet", &T::way_thunder_bullet)
      .Field("after_wait_thunder_bullet", &T::after_wait_thunder_bullet)
      .Field("finish_wait_thunder_bullet", &T::finish_wait_thunder_bullet)
      .Field("setup_wait_thunder", &T::setup_wait_thunder)
      .Field("interval_frame_thunder", &T::interval_frame_thunder)
      .Field("bullet_speed_thunder", &T::bullet_speed_thunder)
      .Field("after_wait_thunder", &T::after_wait_thunder)
      .Field("finish_wait_thunder", &T::finish_wait_thunder)
      .Field("thunder_pos_x_left", &T::thunder_pos_x_left)
      .Field("thunder_pos_x_right", &T::thunder_pos_x_right);
}

}  // namespace game
