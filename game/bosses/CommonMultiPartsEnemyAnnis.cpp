/*
 * Turns a drawn action number into an attack that runs as a chain of phases. updateAction picks
 * the method for loop_.state, and that method does one step per call, guided by loop_.phase and
 * loop_.cnt. The three flying-weapon volleys and the first two crystal volleys leave the flight
 * in, the waits and the flight back to PoltergeistFrame and CrystalFrame, and add just the firing
 * phase, which they must end themselves. fly_start_ keeps the point the boss left so that it can
 * return there. Weapons and crystals are enemies of their own, set up through creation callbacks.
 */
#include "game/bosses/CommonMultiPartsEnemyAnnis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/familiar/BattleTsukaimaManager.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/map/BattleMapCustomController.h"
#include "game/battle/map/BattleMapCustomController00011205.h"
#include "game/bosses/CommonEnemyAnnisSnowCristal.h"
#include "game/bosses/CommonEnemyWeaponOneStop.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/sound/Snd.h"

namespace game {

using Action = CommonMultiPartsEnemyAnnis::ActionState;
using boss_kit::Div;
using boss_kit::Mod;
using boss_kit::Sound;

namespace {
constexpr float kRadians = 3.14159265358979f / 180.0f;

// The table's entries hold plain integers because the loop type belongs to RingCrownBoss, not to
// this enum. updateAction casts the number back.
constexpr int A(Action a) { return static_cast<int>(a); }

// The lottery's action numbers.
constexpr RingCrownBoss::Loop::Entry kActions[] = {
    {1, A(Action::MoveR8)},        {2, A(Action::MoveL8)},        {3, A(Action::MoveR4)},
    {4, A(Action::MoveL4)},        {5, A(Action::MoveR2)},        {6, A(Action::MoveL2)},
    {7, A(Action::MoveR1)},        {8, A(Action::MoveL1)},        {10, A(Action::DummyCreate)},
    {11, A(Action::ShootA)},       {12, A(Action::ShootB)},       {13, A(Action::CrownAttackA)},
    {14, A(Action::CrownAttackB)}, {20, A(Action::PoltergeistA)}, {21, A(Action::PoltergeistB)},
    {22, A(Action::PoltergeistC)}, {30, A(Action::Frost)},        {31, A(Action::SnowCristalA)},
    {32, A(Action::SnowCristalB)}, {33, A(Action::SnowCristalC)},
};

// Both axes use the same t, so the path is a straight line whatever the curve does; the curve
// changes just the pace along it.
engine::Vec2 Lerp2(engine::Vec2 a, engine::Vec2 b, float t) {
  return {enemy_kind::Lerp(a.x, b.x, t), enemy_kind::Lerp(a.y, b.y, t)};
}
}  // namespace

std::span<const RingCrownBoss::Loop::Entry> CommonMultiPartsEnemyAnnis::ActionTable() const {
  // The span points into kActions, which has static storage, so it stays valid after the return.
  return kActions;
}

// ---- Life ----

void CommonMultiPartsEnemyAnnis::initializeCommonMultiPartsEnemy() {
  // The base goes first; what follows clears this boss's own progress, so that a path left half
  // walked is not carried into a new start. The puff is fired last, at the position the base has
  // left in x and y.
  RingCrownBoss::initializeCommonMultiPartsEnemy();
  attack_custom_state_ = 0;
  snow_cristal_c_phase_ = 0;
  snow_cristal_c_move_cnt_ = 0;
  snow_cristal_move_start_ = snow_cristal_move_goal_ = {0, 0};
  boss_kit::Fire(*this, boss_kit::kVanishPuff, {x, y, 0});
}

void CommonMultiPartsEnemyAnnis::OnEntry() {
  // A changeBGM of 0 switches off the whole entrance, not just the music: the weather bullet and
  // the popup messages below are skipped as well.
  if (changeBGM == 0) return;
  Snd::Play(world(), changeBGM, Snd::CH::BGM, true);
  if (BulletManager* manager = BulletManager::Instance(world()))
    manager->CreateForBullet(weather_bullet_id, 0, 0, 0, nullptr, nullptr, 0);
  BattlePopupManager* popups = BattlePopupManager::Instance(world());
  if (popups == nullptr) return;
  for (int id : weather_popup_id) popups->QueueMessage(CommonMessage::Get(world(), id));
}

void CommonMultiPartsEnemyAnnis::DestroyChild() { boss_kit::DestroyChild(world(), kChildIds); }

void CommonMultiPartsEnemyAnnis::OnStun() {
  if (loop_.OnStun({A(Action::ShootA), A(Action::ShootB)})) IdlePose();
  DestroyChild();
  CommonMultiPartsEnemy::OnStun();
}

void CommonMultiPartsEnemyAnnis::OnDead() {
  RingCrownBoss::OnDead();
  // The snow belongs to one particular map controller. Where Find gives none, the death goes on
  // without touching the map.
  if (auto* snow = BattleMapCustomController::Find<BattleMapCustomController00011205>(world()))
    snow->SnowDisActive();
}

// ---- Actions ----

void CommonMultiPartsEnemyAnnis::updateAction() {
  // Each move hands updateMove a signed amount, positive for the R states and negative for the L
  // states, so all eight share one method. ShootA and ShootB share the pause, and the two crown
  // attacks differ by one flag.
  switch (static_cast<Action>(loop_.state)) {
    case Action::None:
      break;
    case Action::MoveR8:
      updateMove(8);
      break;
    case Action::MoveL8:
      updateMove(-8);
      break;
    case Action::MoveR4:
      updateMove(4);
      break;
    case Action::MoveL4:
      updateMove(-4);
      break;
    case Action::MoveR2:
      updateMove(2);
      break;
    case Action::MoveL2:
      updateMove(-2);
      break;
    case Action::MoveR1:
      updateMove(1);
      break;
    case Action::MoveL1:
      updateMove(-1);
      break;
    case Action::DummyCreate:
      updateDummyCreate();
      break;
    case Action::ShootA:
    case Action::ShootB:
      updatePause();
      break;
    case Action::CrownAttackA:
      updateCrownAttack(false);
      break;
    case Action::CrownAttackB:
      updateCrownAttack(true);
      break;
    case Action::PoltergeistA:
      updatePoltergeistA();
      break;
    case Action::PoltergeistB:
      updatePoltergeistB();
      break;
    case Action::PoltergeistC:
      updatePoltergeistC();
      break;
    case Action::Frost:
      updateFrost();
      break;
    case Action::SnowCristalA:
      updateSnowCristalA();
      break;
    case Action::SnowCristalB:
      updateSnowCristalB();
      break;
    case Action::SnowCristalC:
      updateSnowCristalC();
      break;
  }
}

void CommonMultiPartsEnemyAnnis::updatePause() {
  // The count runs from 0 up to kPauseSteps and the phase is reset on the call that finds it
  // there, so the pause takes kPauseSteps + 1 calls.
  if (loop_.cnt == kPauseSteps)
    ResetPhase();
  else
    ++loop_.cnt;
}

// ---- Helpers ----

void CommonMultiPartsEnemyAnnis::WarnOnce(bool& warned, const char* what) {
  // The flag comes in by reference, so each kind of problem has its own and is logged once.
  // Without it a bad list would be reported again at every firing step.
  if (warned) return;
  warned = true;
  world().log().Warning("'" + object().Path() + "': " + what);
}

bool CommonMultiPartsEnemyAnnis::Fly(engine::Vec2 from, engine::Vec2 to, int duration,
                                     const engine::Curve& curve, const char* name) {
  // A duration of 40 gives 40 calls that place the boss on the curve, at counts 0 to 39, and a
  // 41st that returns true. A duration of 0 lands on the first call.
  if (loop_.cnt < duration) {
    const engine::Vec2 p = Lerp2(from, to, Curve(curve, name, loop_.cnt, duration));
    x = p.x;
    y = p.y;
    ++loop_.cnt;
    return false;
  }
  // The end point is written directly, so the boss lands exactly on it even if the curve does not
  // finish at 1. The count is left alone: the caller has to move to the next phase when it gets
  // true.
  x = to.x;
  y = to.y;
  return true;
}

void CommonMultiPartsEnemyAnnis::SetScale(float s) {
  if (engine::SceneObject* n = scale.Get()) n->SetLocalScale({s, s, 1});
}

// One step of a 30-step vanish (or, appear, of the re-appearance); the last
// step moves to the next phase.
void CommonMultiPartsEnemyAnnis::VanishStep(bool appear) {
  const int c = loop_.cnt;
  // The sound, the puff and the muteki flag belong to the first vanishing step. The flag then
  // stays on through the wait that follows and is taken off when the re-appearance ends, so it
  // covers the whole time the boss is away.
  if (!appear && c == 0) {
    Sound(world(), boss_kit::kSoundVanish);
    boss_kit::Fire(*this, boss_kit::kVanishPuff, {x, y, 0});
    SetMuteki(true);
  }
  if (c < boss_kit::kVanishSteps) {
    SetScale(appear ? boss_kit::AppearScale(c) : boss_kit::VanishScale(c));
    ++loop_.cnt;
    return;
  }
  // Counts below kVanishSteps use the scale helpers; the last call writes the exact end size, so
  // no remainder of the easing is left on the node.
  SetScale(appear ? 1.0f : 0.0f);
  if (appear) SetMuteki(false);
  loop_.ProgressPhase();
}

// A weapon made at the far tile; its callback hands it its start, stop
// time, aim at the point and first speed.
void CommonMultiPartsEnemyAnnis::Weapon(int enemy_id, engine::Vec2 start, int stop_frame, float speed,
                                        engine::Vec2 aim_at) {
  // The heading is worked out once, when the weapon is made. A familiar that moves afterwards is
  // not followed, even while the weapon is still standing.
  const float aim = enemy_kind::DegreeTo(start.x, start.y, aim_at.x, aim_at.y);
  // The callback captures plain copies, so it does not depend on this call's locals. The tile
  // passed to Summon is just a place to create the weapon; SetPosition supplies the point it
  // really starts from.
  boss_kit::Summon<CommonEnemyWeaponOneStop>(*this, enemy_id, boss_kit::kSummonTile, boss_kit::kSummonTile,
                                             [start, stop_frame, speed, aim](CommonEnemyWeaponOneStop& w) {
                                               w.SetPosition(start.x, start.y);
                                               w.SetStopFrame(stop_frame);
                                               w.SetDegree(aim);
                                               w.SetFirstSpeed(speed);
                                             });
}

// A straight-flying crystal made at the far tile.
void CommonMultiPartsEnemyAnnis::Crystal(engine::Vec2 at, float spin, float degree, float speed) {
  // The A and B crystal actions both come through here, and C summons the same
  // snow_cristal_a_enemy_id directly, so changing that id changes all three.
  boss_kit::Summon<CommonEnemyAnnisSnowCristal>(*this, snow_cristal_a_enemy_id, boss_kit::kSummonTile,
                                                boss_kit::kSummonTile,
                                                [at, spin, degree, speed](CommonEnemyAnnisSnowCristal& c) {
                                                  c.SetPosition(at.x, at.y);
                                                  c.SetAddMoveRotate(0);
                                                  c.SetAddRotate(spin);
                                                  c.SetDegree(degree);
                                                  c.SetSpeed(speed);
                                                });
}

bool CommonMultiPartsEnemyAnnis::PoltergeistFrame(engine::Vec2 goal, int wait_after_volley) {
  // A true result means the step has been used up and the caller must return. False comes in phase
  // 3 alone, where the caller fires its volley and must call ProgressPhase itself; otherwise the
  // boss would hover there for good. Phases 0 to 2 take it to the goal and pick a target, and 4
  // onwards wait, fly back and rest.
  switch (loop_.phase) {
    case 0:
      Sound(world(), kSoundHop);
      // Saved before the first move, because x and y are overwritten during the flight and phase 5
      // needs the point to return to.
      fly_start_ = {x, y};
      fly_goal_ = goal;
      loop_.ProgressPhase();
      return true;
    case 1:
      if (Fly(fly_start_, fly_goal_, move_duration_poltergeist, move_curve_poltergeist,
              "move_curve_poltergeist"))
        loop_.ProgressPhase();
      return true;
    case 2:
      if (loop_.Wait(before_wait_poltergeist)) {
        loop_.ProgressPhase();
        BattleTsukaimaManager* familiars = BattleTsukaimaManager::Instance(world());
        // One familiar is chosen for the whole volley, when the hover ends. With no manager or no
        // familiar the target is null: the volley then makes no weapons, yet still runs its full
        // time.
        loop_.target = engine::Ref<BattleTsukaimaObject>(familiars != nullptr ? familiars->GetRandomTsukaima()
                                                                              : nullptr);
      }
      return true;
    case 3:
      return false;
    case 4:
      if (loop_.Wait(wait_after_volley)) loop_.ProgressPhase();
      return true;
    case 5:
      // The same flight with its ends swapped, using the same duration and curve as the way in.
      if (Fly(fly_goal_, fly_start_, move_duration_poltergeist, move_curve_poltergeist,
              "move_curve_poltergeist"))
        loop_.ProgressPhase();
      return true;
    default:
      if (loop_.Wait(after_wait_poltergeist)) ResetPhase();
      return true;
  }
}

// ---- Flying weapons ----

// A spiral closing on the field's centre: weapons made earlier stand
// longer, so the volley dashes together.
void CommonMultiPartsEnemyAnnis::updatePoltergeistA() {
  if (PoltergeistFrame(position_poltergeist_a, poltergeist_a_wait)) return;
  const int c = loop_.cnt;
  const BattleTsukaimaObject* target = loop_.target.Get();
  // The target is tested again at each weapon, since the Ref may have gone empty during the
  // volley. Its position is read afresh too, so later weapons aim at where the familiar stands by
  // then.
  if (loop_.Every(poltergeist_a_interval) && target != nullptr) {
    // Distance and angle have their own curves over the same number of steps, so how fast the
    // spiral closes can be tuned apart from how fast it turns.
    const float radius = enemy_kind::Lerp(
        poltergeist_a_far_radius, poltergeist_a_near_radius,
        Curve(poltergeist_a_distance_curve, "poltergeist_a_distance_curve", c, poltergeist_a_frame));
    const float angle = enemy_kind::Lerp(
        poltergeist_a_start_angle, poltergeist_a_end_angle,
        Curve(poltergeist_a_angle_curve, "poltergeist_a_angle_curve", c, poltergeist_a_frame));
    const engine::Vec2 start{radius * std::cos(angle * kRadians), radius * std::sin(angle * kRadians)};
    // With an interval of 10, a frame of 60 and a weapon wait of 30, a weapon made at count 0
    // stands for 90 steps and one made at count 50 for 40. Both sums end at 90, and as all brake
    // from the same first speed they also dash on the same step.
    const int stop = poltergeist_a_weapon_wait +
                     poltergeist_a_interval *
                         (Div(poltergeist_a_frame, poltergeist_a_interval) - Div(c, poltergeist_a_interval));
    const engine::Vec3 aim = target->GetPosition();
    Weapon(poltergeist_a_id, start, stop, poltergeist_a_first_speed, {aim.x, aim.y});
  }
  if (c < poltergeist_a_frame)
    ++loop_.cnt;
  else
    loop_.ProgressPhase();
}

// Rows of weapons, one row each interval, alternating top and bottom.
void CommonMultiPartsEnemyAnnis::updatePoltergeistB() {
  if (PoltergeistFrame(position_poltergeist_b, poltergeist_b_wait)) return;
  const int rows = static_cast<int>(poltergeist_b_positions_y.size());
  const int c = loop_.cnt;
  // Three rows at an interval of 20 belong to counts 0, 20 and 40, and the phase ends at 60. An
  // empty row list or an interval of 0 ends it on the first call.
  if (c >= poltergeist_b_interval * rows) {
    loop_.ProgressPhase();
    return;
  }
  const BattleTsukaimaObject* target = loop_.target.Get();
  const int k = Div(c, poltergeist_b_interval);
  // The k < rows test guards the index into the row list.
  if (loop_.Every(poltergeist_b_interval) && target != nullptr && k < rows) {
    // Read once per row, so all the weapons of a row converge on a single point. Their standing
    // time is the same for every row, so the rows dash one after another, unlike the spiral. That
    // time is poltergeist_b_wait, which is also the boss's own wait after the volley: changing it
    // moves both.
    const engine::Vec3 aim = target->GetPosition();
    for (float px : poltergeist_b_positions_x)
      Weapon(poltergeist_b_id, {px, poltergeist_b_positions_y[static_cast<std::size_t>(k)]},
             poltergeist_b_wait, poltergeist_b_first_speed, {aim.x, aim.y});
  }
  ++loop_.cnt;
}

// A sweep along the top of the field, each weapon aimed near the familiar.
void CommonMultiPartsEnemyAnnis::updatePoltergeistC() {
  // This volley hovers at the same point as the spiral, position_poltergeist_a, so moving that
  // point affects both actions.
  if (PoltergeistFrame(position_poltergeist_a, poltergeist_c_wait)) return;
  const int c = loop_.cnt;
  const BattleTsukaimaObject* target = loop_.target.Get();
  if (loop_.Every(poltergeist_c_interval) && target != nullptr) {
    // The x and y curves are read over step counts of their own, and neither has to match
    // poltergeist_c_frame, which alone decides when the volley ends.
    const float px =
        enemy_kind::Lerp(poltergeist_c_left, poltergeist_c_right,
                         Curve(poltergeist_c_curve_x, "poltergeist_c_curve_x", c, poltergeist_c_frame_x));
    const float py =
        enemy_kind::Lerp(poltergeist_c_bottom, poltergeist_c_top,
                         Curve(poltergeist_c_curve_y, "poltergeist_c_curve_y", c, poltergeist_c_frame_y));
    engine::Random& random = world().random();
    // Each weapon draws its own offset per axis, so the aim points spread over a square around the
    // familiar. With a setting of 50 they lie up to 50 units away on either axis.
    const float rx = random.Range(-poltergeist_c_aim_random, poltergeist_c_aim_random);
    const float ry = random.Range(-poltergeist_c_aim_random, poltergeist_c_aim_random);
    const engine::Vec3 aim = target->GetPosition();
    // Every weapon gets the same standing time, so they dash in the order they were made, and the
    // sweep is repeated by the dashes.
    Weapon(poltergeist_c_id, {px, py}, poltergeist_c_weapon_wait, poltergeist_c_first_speed,
           {aim.x + rx, aim.y + ry});
  }
  if (c < poltergeist_c_frame)
    ++loop_.cnt;
  else
    loop_.ProgressPhase();
}

// ---- Frost ----

// Pairs of frost bullets mirrored across the vertical through the muzzle,
// sweeping by the frost curve.
void CommonMultiPartsEnemyAnnis::updateFrost() {
  switch (loop_.phase) {
    case 0:
      // The phase advances on the call where the count equals the wait, so a wait of 0 goes on at
      // once.
      if (loop_.cnt == frost_before_wait) {
        loop_.ProgressPhase();
        Sound(world(), kSoundFrost);
      } else {
        ++loop_.cnt;
      }
      break;
    case 1:
      if (loop_.Every(frost_interval)) {
        Sound(world(), kSoundShot);
        // The curve's value is a share of frost_full_degree added to the start angle. With a start
        // of 30 and a full sweep of 90, a curve value of 0.5 gives 75 degrees.
        const float degree = frost_start_degree +
                             Curve(frost_curve, "frost_curve", loop_.cnt, frost_frame) * frost_full_degree;
        const engine::Vec3 muzzle = boss_kit::MuzzlePoint(*this, shoot_position);
        boss_kit::Shoot(*this, frost_bullet_id, muzzle, 0, {degree, frost_speed, 0, 0});
        // Taking the angle from 180 flips the horizontal part and keeps the vertical one: 75
        // degrees pairs with 105. At 90 the two bullets fly along the same line.
        boss_kit::Shoot(*this, frost_bullet_id, muzzle, 0, {180.0f - degree, frost_speed, 0, 0});
      }
      if (loop_.cnt >= frost_frame)
        loop_.ProgressPhase();
      else
        ++loop_.cnt;
      break;
    default:
      if (loop_.cnt == frost_after_wait) {
        // Reached when the closing wait has run out, so a frost broken off earlier leaves this
        // value as it was.
        attack_custom_state_ = 1;
        ResetPhase();
      } else {
        ++loop_.cnt;
      }
      break;
  }
}

// ---- Snow crystals ----

bool CommonMultiPartsEnemyAnnis::CrystalFrame() {
  // Keeps the same agreement as PoltergeistFrame: true means the step is used up, and false, in
  // phase 3 alone, asks the caller to fire and to advance the phase when done. Both of its callers
  // fly to snow_cristal_pos_a, and snow_cristal_move_wait serves before the volley and again after
  // the return.
  switch (loop_.phase) {
    case 0:
      fly_start_ = {x, y};
      fly_goal_ = snow_cristal_pos_a;
      loop_.ProgressPhase();
      Sound(world(), kSoundHop);
      Sound(world(), kSoundCrown);
      return true;
    case 1:
      if (Fly(fly_start_, fly_goal_, snow_cristal_a_move_frame, snow_cristal_a_move_curve,
              "snow_cristal_a_move_curve"))
        loop_.ProgressPhase();
      return true;
    case 2:
      if (loop_.Wait(snow_cristal_move_wait)) loop_.ProgressPhase();
      return true;
    case 3:
      return false;
    case 4:
      if (loop_.Wait(snow_cristal_wait_a)) {
        loop_.ProgressPhase();
        Sound(world(), kSoundHop);
      }
      return true;
    case 5:
      // fly_start_ was stored in phase 0 and nothing in between changes it, so the boss goes back
      // to where the action found it.
      if (Fly(fly_goal_, fly_start_, snow_cristal_a_move_frame, snow_cristal_a_move_curve,
              "snow_cristal_a_move_curve"))
        loop_.ProgressPhase();
      return true;
    default:
      if (loop_.Wait(snow_cristal_move_wait)) ResetPhase();
      return true;
  }
}

// Pairs of crystals rising from the bottom, mirrored about the centre, the
// x of each pair taken from the list in turn.
void CommonMultiPartsEnemyAnnis::updateSnowCristalA() {
  if (CrystalFrame()) return;
  const int c = loop_.cnt;
  const int duration = snow_cristal_a_attack_duration;
  // Fires at the end of each interval, not at its start: a duration of 30 gives counts 29, 59, 89
  // and so on, which leaves a pause before the first pair.
  if (Mod(c, duration) == duration - 1) {
    if (snow_cristal_a_attack_pos_x.empty()) {
      WarnOnce(warned_no_pos_x_, "snow_cristal_a_attack_pos_x is empty: no crystal pairs");
    } else {
      const int n = static_cast<int>(snow_cristal_a_attack_pos_x.size());
      // The index wraps round, so a short list repeats. With three entries and a duration of 30,
      // count 119 is the fourth pair and takes entry 0 again. The empty test above keeps the
      // remainder from dividing by zero.
      const float px = snow_cristal_a_attack_pos_x[static_cast<std::size_t>(Div(c, duration) % n)];
      // The sign mirrors the start and also reverses the spin. The sound is outside the loop, so a
      // pair plays it once.
      for (const float s : {-1.0f, 1.0f})
        Crystal({px * s, snow_cristal_a_attack_pos_y}, s, -90, snow_cristal_a_speed);
      Sound(world(), kSoundCrystal);
    }
  }
  if (c < snow_cristal_a_attack_frame)
    ++loop_.cnt;
  else
    loop_.ProgressPhase();
}

// Single crystals crossing the field from either side.
void CommonMultiPartsEnemyAnnis::updateSnowCristalB() {
  if (CrystalFrame()) return;
  const int c = loop_.cnt;
  const int duration = snow_cristal_b_attack_duration;
  if (Mod(c, duration) == duration - 1) {
    const int k = Div(c, duration);
    // Height and direction are paired by index, so just the entries that both lists have can be
    // used. Unlike the pairs of action A this list does not wrap: once it runs out, the remaining
    // steps pass without crystals.
    const int n =
        static_cast<int>(std::min(snow_cristal_b_attack_pos_y.size(), snow_cristal_b_direction.size()));
    if (k < n) {
      // The one value sets the side, the spin and the heading. With a positive
      // snow_cristal_b_attack_pos_x, -1 starts at negative x and flies at 0 degrees, and 1 starts
      // opposite and flies at 180, so both cross the field. It also multiplies the start x, so a
      // size other than 1 would shift the starting point.
      const float s = snow_cristal_b_direction[static_cast<std::size_t>(k)];
      Crystal({snow_cristal_b_attack_pos_x * s, snow_cristal_b_attack_pos_y[static_cast<std::size_t>(k)]}, s,
              s < 0 ? 0.0f : 180.0f, snow_cristal_a_speed);
      Sound(world(), kSoundCrystal);
    } else {
      WarnOnce(warned_short_b_,
               "snow_cristal_b_attack_pos_y or snow_cristal_b_direction is too short: "
               "the crystals end at the shorter one");
    }
  }
  if (c < snow_cristal_b_attack_frame)
    ++loop_.cnt;
  else
    loop_.ProgressPhase();
}

// The boss walks a path from the crystal point, leaving crystals that
// follow their own path; then it vanishes, waits and comes back where the
// action began.
void CommonMultiPartsEnemyAnnis::updateSnowCristalC() {
  // Each leg needs a destination and a duration, so the shorter list limits the path and no index
  // below passes either end.
  const int legs = static_cast<int>(
      std::min(snow_cristal_c_move_destinations.size(), snow_cristal_c_move_durations.size()));
  switch (loop_.phase) {
    case 0:
      fly_start_ = {x, y};
      fly_goal_ = snow_cristal_pos_c;
      // The leg index and its step count are separate from loop_.cnt, which goes on counting
      // through all the legs to time the crystals. They are cleared here because an earlier run
      // leaves its last values behind.
      snow_cristal_c_phase_ = 0;
      snow_cristal_c_move_cnt_ = 0;
      snow_cristal_move_start_ = snow_cristal_pos_c;
      snow_cristal_move_goal_ = legs > 0 ? snow_cristal_c_move_destinations[0] : snow_cristal_pos_c;
      if (snow_cristal_c_move_destinations.size() != snow_cristal_c_move_durations.size())
        WarnOnce(warned_short_c_,
                 "snow_cristal_c_move_destinations and snow_cristal_c_move_durations "
                 "differ in length: the path ends at the shorter one");
      loop_.ProgressPhase();
      Sound(world(), kSoundHop);
      Sound(world(), kSoundCrown);
      break;
    case 1:
      if (Fly(fly_start_, fly_goal_, snow_cristal_a_move_frame, snow_cristal_a_move_curve,
              "snow_cristal_a_move_curve"))
        loop_.ProgressPhase();
      break;
    case 2:
      if (loop_.Wait(snow_cristal_move_wait)) loop_.ProgressPhase();
      break;
    case 3: {
      const int duration = snow_cristal_c_attack_duration;
      if (Mod(loop_.cnt, duration) == duration - 1) {
        // Built from the fixed path start, not from x and y, so every crystal appears at the same
        // point however far the boss has walked.
        const engine::Vec2 at = snow_cristal_pos_c + snow_cristal_c_create_pos;
        // Crystals get their own list of points but the boss's durations and curve, so their legs
        // are timed like the boss's. The lists and the curve are copied into the callback, which
        // therefore does not rely on the boss's fields later.
        boss_kit::Summon<CommonEnemyAnnisSnowCristal>(
            *this, snow_cristal_a_enemy_id, boss_kit::kSummonTile, boss_kit::kSummonTile,
            [at, points = snow_cristal_c_move_destinations_cristal, durations = snow_cristal_c_move_durations,
             curve = snow_cristal_c_move_curve](CommonEnemyAnnisSnowCristal& c) {
              c.SetPosition(at.x, at.y);
              c.SetAddMoveRotate(0);
              c.SetAddRotate(1);
              c.SetRoot(points, durations, curve);
            });
        Sound(world(), kSoundCrystal);
      }
      // With no legs at all the walk ends on its first call, before the duration list is indexed.
      if (snow_cristal_c_phase_ >= legs) {
        loop_.ProgressPhase();
        break;
      }
      const int leg_steps = snow_cristal_c_move_durations[static_cast<std::size_t>(snow_cristal_c_phase_)];
      // A leg of 60 steps moves the boss at counts 0 to 59, and one more call switches to the next
      // leg without moving it. Two such legs thus take 122 calls, with the last one ending the
      // phase.
      if (snow_cristal_c_move_cnt_ < leg_steps) {
        const engine::Vec2 p = Lerp2(snow_cristal_move_start_, snow_cristal_move_goal_,
                                     Curve(snow_cristal_c_move_curve, "snow_cristal_c_move_curve",
                                           snow_cristal_c_move_cnt_, leg_steps));
        x = p.x;
        y = p.y;
        ++snow_cristal_c_move_cnt_;
      } else {
        ++snow_cristal_c_phase_;
        if (snow_cristal_c_phase_ >= legs) {
          loop_.ProgressPhase();
          break;
        }
        // The new leg starts from the old goal itself rather than from x and y, so a small gap
        // left by the last curve reading does not build up along the path.
        snow_cristal_move_start_ = snow_cristal_move_goal_;
        snow_cristal_move_goal_ =
            snow_cristal_c_move_destinations[static_cast<std::size_t>(snow_cristal_c_phase_)];
        snow_cristal_c_move_cnt_ = 0;
      }
      ++loop_.cnt;
      break;
    }
    case 4:
      VanishStep(false);
      break;
    case 5:
      if (loop_.Wait(snow_cristal_c_wait)) {
        loop_.ProgressPhase();
        // The boss is moved while its scale is still 0, so the jump is not seen. The sound and the
        // puff are played here at the new place, because VanishStep plays them just for the
        // vanishing half.
        x = fly_start_.x;
        y = fly_start_.y;
        Sound(world(), boss_kit::kSoundVanish);
        boss_kit::Fire(*this, boss_kit::kVanishPuff, {x, y, 0});
      }
      break;
    case 6:
      VanishStep(true);
      break;
    default:
      // Any phase past the re-appearance is this closing rest, and ResetPhase then ends the
      // action.
      if (loop_.Wait(snow_cristal_move_wait)) ResetPhase();
      break;
  }
}

void CommonMultiPartsEnemyAnnis::Describe(engine::TypeBuilder<CommonMultiPartsEnemyAnnis>& t) {
  using T = CommonMultiPartsEnemyAnnis;
  // The two casts are there because the address of an inherited member has the base class's
  // member-pointer type; they turn it into one of this class. The registered name is independent
  // of the member's, as these two entries show, so renaming a member does not by itself change the
  // name its field goes by.
  t.Base<RingCrownBoss>()
      // The base's body object and clip controller, under this boss's names.
      .Field("annis_body_object", static_cast<engine::Ref<engine::SceneObject> T::*>(&T::body_object))
      .Field("anime_controller_annis",
             static_cast<engine::Ref<EnemyAnimeController> T::*>(&T::anime_controller_boss))
      .Field("normal_bullet_id", &T::normal_bullet_id)
      .Field("crown_bullet_id", &T::crown_bullet_id)
      .Field("weather_bullet_id", &T::weather_bullet_id)
      .Field("weather_popup_id", &T::weather_popup_id)
      .Field("crown_poison_interval", &T::crown_poison_interval)
      .Field("crown_poison_bullet_id", &T::crown_poison_bullet_id)
      .Field("position_poltergeist_a", &T::position_poltergeist_a)
      .Field("position_poltergeist_b", &T::position_poltergeist_b)
      .Field("move_duration_poltergeist", &T::move_duration_poltergeist)
      .Field("move_curve_poltergeist", &T::move_curve_poltergeist)
      .Field("before_wait_poltergeist", &T::before_wait_poltergeist)
      .Field("after_wait_poltergeist", &T::after_wait_poltergeist)
      .Field("poltergeist_a_far_radius", &T::poltergeist_a_far_radius)
      .Field("poltergeist_a_near_radius", &T::poltergeist_a_near_radius)
      .Field("poltergeist_a_distance_curve", &T::poltergeist_a_distance_curve)
      .Field("poltergeist_a_start_angle", &T::poltergeist_a_start_angle)
      .Field("poltergeist_a_end_angle", &T::poltergeist_a_end_angle)
      .Field("poltergeist_a_angle_curve", &T::poltergeist_a_angle_curve)
      .Field("poltergeist_a_interval", &T::poltergeist_a_interval)
      .Field("poltergeist_a_frame", &T::poltergeist_a_frame)
      .Field("poltergeist_a_wait", &T::poltergeist_a_wait)
      .Field("poltergeist_a_weapon_wait", &T::poltergeist_a_weapon_wait)
      .Field("poltergeist_a_first_speed", &T::poltergeist_a_first_speed)
      .Field("poltergeist_a_id", &T::poltergeist_a_id)
      .Field("poltergeist_b_interval", &T::poltergeist_b_interval)
      .Field("poltergeist_b_first_speed", &T::poltergeist_b_first_speed)
      .Field("poltergeist_b_id", &T::poltergeist_b_id)
      .Field("poltergeist_b_wait", &T::poltergeist_b_wait)
      .Field("poltergeist_b_positions_y", &T::poltergeist_b_positions_y)
      .Field("poltergeist_b_positions_x", &T::poltergeist_b_positions_x)
      .Field("poltergeist_c_interval", &T::poltergeist_c_interval)
      .Field("poltergeist_c_frame", &T::poltergeist_c_frame)
      .Field("poltergeist_c_wait", &T::poltergeist_c_wait)
      .Field("poltergeist_c_left", &T::poltergeist_c_left)
      .Field("poltergeist_c_right", &T::poltergeist_c_right)
      .Field("poltergeist_c_bottom", &T::poltergeist_c_bottom)
      .Field("poltergeist_c_top", &T::poltergeist_c_top)
      .Field("poltergeist_c_frame_x", &T::poltergeist_c_frame_x)
      .Field("poltergeist_c_frame_y", &T::poltergeist_c_frame_y)
      .Field("poltergeist_c_curve_x", &T::poltergeist_c_curve_x)
      .Field("poltergeist_c_curve_y", &T::poltergeist_c_curve_y)
      .Field("poltergeist_c_aim_random", &T::poltergeist_c_aim_random)
      .Field("poltergeist_c_weapon_wait", &T::poltergeist_c_weapon_wait)
      .Field("poltergeist_c_first_speed", &T::poltergeist_c_first_speed)
      .Field("poltergeist_c_id", &T::poltergeist_c_id)
      .Field("frost_before_wait", &T::frost_before_wait)
      .Field("frost_start_degree", &T::frost_start_degree)
      .Field("frost_full_degree", &T::frost_full_degree)
      .Field("frost_frame", &T::frost_frame)
      .Field("frost_curve", &T::frost_curve)
      .Field("frost_after_wait", &T::frost_after_wait)
      .Field("frost_interval", &T::frost_interval)
      .Field("frost_bullet_id", &T::frost_bullet_id)
      .Field("frost_speed", &T::frost_speed)
      .Field("snow_cristal_move_wait", &T::snow_cristal_move_wait)
      .Field("snow_cristal_wait_a", &T::snow_cristal_wait_a)
      .Field("snow_cristal_pos_a", &T::snow_cristal_pos_a)
      .Field("snow_cristal_a_move_frame", &T::snow_cristal_a_move_frame)
      .Field("snow_cristal_a_move_curve", &T::snow_cristal_a_move_curve)
      .Field("snow_cristal_a_attack_frame", &T::snow_cristal_a_attack_frame)
      .Field("snow_cristal_a_attack_duration", &T::snow_cristal_a_attack_duration)
      .Field("snow_cristal_a_attack_pos_x", &T::snow_cristal_a_attack_pos_x)
      .Field("snow_cristal_a_attack_pos_y", &T::snow_cristal_a_attack_pos_y)
      .Field("snow_cristal_a_enemy_id", &T::snow_cristal_a_enemy_id)
      .Field("snow_cristal_a_speed", &T::snow_cristal_a_speed)
      .Field("snow_cristal_b_attack_pos_x", &T::snow_cristal_b_attack_pos_x)
      .Field("snow_cristal_b_attack_pos_y", &T::snow_cristal_b_attack_pos_y)
      .Field("snow_cristal_b_direction", &T::snow_cristal_b_direction)
      .Field("snow_cristal_b_attack_duration", &T::snow_cristal_b_attack_duration)
      .Field("snow_cristal_b_attack_frame", &T::snow_cristal_b_attack_frame)
      .Field("snow_cristal_pos_c", &T::snow_cristal_pos_c)
      .Field("snow_cristal_c_attack_duration", &T::snow_cristal_c_attack_duration)
      .Field("snow_cristal_c_move_destinations", &T::snow_cristal_c_move_destinations)
      .Field("snow_cristal_c_move_durations", &T::snow_cristal_c_move_durations)
      .Field("snow_cristal_c_move_curve", &T::snow_cristal_c_move_curve)
      .Field("snow_cristal_c_wait", &T::snow_cristal_c_wait)
      .Field("snow_cristal_c_create_pos", &T::snow_cristal_c_create_pos)
      .Field("snow_cristal_c_move_destinations_cristal", &T::snow_cristal_c_move_destinations_cristal);
}

}  // namespace game
