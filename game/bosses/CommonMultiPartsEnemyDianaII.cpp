/*
 * Runs a boss that fights from a crystal: an entrance, a loop of drawn attacks, two stuns as its
 * health falls, and a scripted death. While it can act, update draws an action number when the
 * loop is idle, AfterLot turns it into a state, and the matching handler steps through phases
 * until it calls ResetPhase. The handlers share loop_, whose phase, count and target carry an
 * attack from one step to the next, so a handler must move its count or its phase on each step it
 * goes on. Death runs on its own phase and count in updateDead, and ends in FinishDeath once the
 * battle talk calls back.
 */
#include "game/bosses/CommonMultiPartsEnemyDianaII.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/SunBullet.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/map/BattleMapCustomController00010510.h"
#include "game/battle/scene/BattleServices.h"
#include "game/battle/scene/Scene_Battle.h"
#include "game/bosses/CommonEnemyWeaponOneStop.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/CodeRowPortal.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"
#include "game/frame/sound/Snd.h"

namespace game {

using Action = CommonMultiPartsEnemyDianaII::ActionState;
using boss_kit::Ratio;
using boss_kit::Sound;
using enemy_kind::Lerp;

namespace {
// World units along one tile. Tile coordinates of familiars, thunder points and the beam explosion
// are multiplied by it, so tile (3, -2) is the point (150, -100).
constexpr float kTile = 50.0f;
// Degrees to radians. Angles are kept in degrees throughout and converted only for the sine and
// cosine in Around.
constexpr float kRadians = 3.14159265358979f / 180.0f;

// The lottery's action numbers.
constexpr CommonMultiPartsEnemyDianaII::Loop::Entry kActions[] = {
    {1, Action::Wait},     {10, Action::Bubble},      {11, Action::Needle}, {12, Action::ThunderBullet},
    {13, Action::MiniSun}, {14, Action::Ice},         {15, Action::Wing},   {21, Action::Blood},
    {22, Action::Fire},    {23, Action::FallRock},    {24, Action::Beam},   {25, Action::Thunder},
    {26, Action::Heart},   {27, Action::PolterGeist}, {31, Action::Final},
};

// Point on a circle about the centre, keeping the centre's z. Degree 0 lies along positive x and
// 270 along negative y: from (0, 0) at distance 100, degree 270 gives about (0, -100). The aimless
// attacks are built around that same 270.
engine::Vec3 Around(const engine::Vec3& centre, float degree, float distance) {
  return {centre.x + std::cos(degree * kRadians) * distance,
          centre.y + std::sin(degree * kRadians) * distance, centre.z};
}
}  // namespace

// Registers the designer fields after those of the base. Counters, phases and the one-time warning
// flags are left out, since they are running state that initializeCommonMultiPartsEnemy and the
// handlers set themselves.
void CommonMultiPartsEnemyDianaII::Describe(engine::TypeBuilder<CommonMultiPartsEnemyDianaII>& t) {
  using T = CommonMultiPartsEnemyDianaII;
  // The builder receives the string, not the member's own name, so renaming a member leaves the
  // registered name unchanged, while editing a string changes the name the field is known by.
  t.Base<CommonMultiPartsEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("anime_body", &T::anime_body)
      .Field("anime_cushion", &T::anime_cushion)
      .Field("anime_hand_l", &T::anime_hand_l)
      .Field("anime_hand_r", &T::anime_hand_r)
      .Field("crystal_pos", &T::crystal_pos)
      .Field("initial_anime_duration", &T::initial_anime_duration)
      .Field("initial_anime_wait", &T::initial_anime_wait)
      .Field("wait_duration", &T::wait_duration)
      .Field("bubble_before_wait", &T::bubble_before_wait)
      .Field("bubble_duration", &T::bubble_duration)
      .Field("bubble_interval", &T::bubble_interval)
      .Field("bubble_lap_duration", &T::bubble_lap_duration)
      .Field("bubble_2way_frame", &T::bubble_2way_frame)
      .Field("bubble_speed", &T::bubble_speed)
      .Field("bubble_after_wait", &T::bubble_after_wait)
      .Field("needle_way", &T::needle_way)
      .Field("needle_degree_interval", &T::needle_degree_interval)
      .Field("needle_speed", &T::needle_speed)
      .Field("needle_way_speed_adds", &T::needle_way_speed_adds)
      .Field("needle_start_degrees", &T::needle_start_degrees)
      .Field("needle_end_degrees", &T::needle_end_degrees)
      .Field("needle_durations", &T::needle_durations)
      .Field("needle_intervals", &T::needle_intervals)
      .Field("needle_waits", &T::needle_waits)
      .Field("setup_wait_thunder_bullet", &T::setup_wait_thunder_bullet)
      .Field("frame_thunder_bullet", &T::frame_thunder_bullet)
      .Field("interval_frame_thunder_bullet", &T::interval_frame_thunder_bullet)
      .Field("way_thunder_bullet", &T::way_thunder_bullet)
      .Field("bullet_speed_thunder_bullet", &T::bullet_speed_thunder_bullet)
      .Field("finish_wait_thunder_bullet", &T::finish_wait_thunder_bullet)
      .Field("sun_bullet_lr_prepare", &T::sun_bullet_lr_prepare)
      .Field("sun_bullet_lr_pause_wait", &T::sun_bullet_lr_pause_wait)
      .Field("sun_bullet_lr_after", &T::sun_bullet_lr_after)
      .Field("sun_bullet_lr_speed", &T::sun_bullet_lr_speed)
      .Field("sun_bullet_lr_multiple_speed", &T::sun_bullet_lr_multiple_speed)
      .Field("ice_before_wait", &T::ice_before_wait)
      .Field("ice_duration", &T::ice_duration)
      .Field("ice_interval", &T::ice_interval)
      .Field("ice_start_degree", &T::ice_start_degree)
      .Field("ice_end_degree", &T::ice_end_degree)
      .Field("ice_first_speed", &T::ice_first_speed)
      .Field("ice_multiple_speed", &T::ice_multiple_speed)
      .Field("ice_after_wait", &T::ice_after_wait)
      .Field("wing_duration", &T::wing_duration)
      .Field("wing_frame", &T::wing_frame)
      .Field("wing_left_to_right_bullet_degree_range", &T::wing_left_to_right_bullet_degree_range)
      .Field("wing_left_to_right_bullet_length", &T::wing_left_to_right_bullet_length)
      .Field("wing_bullet_add_rotate", &T::wing_bullet_add_rotate)
      .Field("wing_bullet_speed", &T::wing_bullet_speed)
      .Field("blood_after_wait", &T::blood_after_wait)
      .Field("blood_speed", &T::blood_speed)
      .Field("fire_before_wait", &T::fire_before_wait)
      .Field("fire_duration", &T::fire_duration)
      .Field("fire_interval", &T::fire_interval)
      .Field("fire_speed", &T::fire_speed)
      .Field("fire_after_wait", &T::fire_after_wait)
      .Field("fall_stones_area_radius", &T::fall_stones_area_radius)
      .Field("fall_stones_num", &T::fall_stones_num)
      .Field("fall_stones_high_min", &T::fall_stones_high_min)
      .Field("fall_stones_high_max", &T::fall_stones_high_max)
      .Field("fall_stones_wait", &T::fall_stones_wait)
      .Field("fall_stones_broken_num", &T::fall_stones_broken_num)
      .Field("jump_shake_frame", &T::jump_shake_frame)
      .Field("move_shake_size", &T::move_shake_size)
      .Field("after_fall_wait", &T::after_fall_wait)
      .Field("frame_beam_charge1", &T::frame_beam_charge1)
      .Field("frame_beam_charge2", &T::frame_beam_charge2)
      .Field("frame_beam_charge3", &T::frame_beam_charge3)
      .Field("frame_beam_charge1_effect", &T::frame_beam_charge1_effect)
      .Field("frame_beam_charge2_effect", &T::frame_beam_charge2_effect)
      .Field("frame_beam_charge3_effect", &T::frame_beam_charge3_effect)
      .Field("frame_beam_explosion_wait", &T::frame_beam_explosion_wait)
      .Field("explosion_pos", &T::explosion_pos)
      .Field("frame_beam_finish_wait", &T::frame_beam_finish_wait)
      .Field("thunder_prepare", &T::thunder_prepare)
      .Field("thunder_points", &T::thunder_points)
      .Field("thunder_interval", &T::thunder_interval)
      .Field("thunder_after_wait", &T::thunder_after_wait)
      .Field("heart_lr_duration", &T::heart_lr_duration)
      .Field("heart_lr_interval", &T::heart_lr_interval)
      .Field("heart_first_speed", &T::heart_first_speed)
      .Field("heart_multiple_speed", &T::heart_multiple_speed)
      .Field("polter_geist1_weapon_length", &T::polter_geist1_weapon_length)
      .Field("polter_geist1_interval", &T::polter_geist1_interval)
      .Field("polter_geist1_distance", &T::polter_geist1_distance)
      .Field("polter_geist1_wait", &T::polter_geist1_wait)
      .Field("polter_geist1_first_speed", &T::polter_geist1_first_speed)
      .Field("polter_geist1_after_wait", &T::polter_geist1_after_wait)
      .Field("polter_geist1_wide_start", &T::polter_geist1_wide_start)
      .Field("polter_geist1_wide_end", &T::polter_geist1_wide_end)
      .Field("wait_final", &T::wait_final)
      .Field("final_after_wait", &T::final_after_wait)
      .Field("final_duration_pattern_a", &T::final_duration_pattern_a)
      .Field("final_pattern_a_interval", &T::final_pattern_a_interval)
      .Field("final_pattern_a_fire", &T::final_pattern_a_fire)
      .Field("final_pattern_a_rot_start", &T::final_pattern_a_rot_start)
      .Field("final_pattern_a_rot_end", &T::final_pattern_a_rot_end)
      .Field("final_pattern_a_distance", &T::final_pattern_a_distance)
      .Field("final_pattern_a_way", &T::final_pattern_a_way)
      .Field("final_pattern_a_wide", &T::final_pattern_a_wide)
      .Field("final_pattern_a_speed", &T::final_pattern_a_speed)
      .Field("final_duration_pattern_b", &T::final_duration_pattern_b)
      .Field("final_pattern_b_circle_interval", &T::final_pattern_b_circle_interval)
      .Field("final_pattern_b_circle_degree", &T::final_pattern_b_circle_degree)
      .Field("final_pattern_b_circle_speed", &T::final_pattern_b_circle_speed)
      .Field("final_pattern_b_circle_length", &T::final_pattern_b_circle_length)
      .Field("final_pattern_b_circle_wide", &T::final_pattern_b_circle_wide)
      .Field("final_pattern_b_interval", &T::final_pattern_b_interval)
      .Field("final_pattern_b_fire", &T::final_pattern_b_fire)
      .Field("final_pattern_b_fire_curve", &T::final_pattern_b_fire_curve)
      .Field("final_pattern_b_distance", &T::final_pattern_b_distance)
      .Field("final_pattern_b_way", &T::final_pattern_b_way)
      .Field("final_pattern_b_wide", &T::final_pattern_b_wide)
      .Field("final_duration_pattern_c", &T::final_duration_pattern_c)
      .Field("final_pattern_c_interval", &T::final_pattern_c_interval)
      .Field("final_pattern_c_degrees", &T::final_pattern_c_degrees)
      .Field("final_pattern_c_speeds", &T::final_pattern_c_speeds)
      .Field("dead_explosion_frame", &T::dead_explosion_frame)
      .Field("dead_vanish_frame", &T::dead_vanish_frame)
      .Field("dead_explosion_wait", &T::dead_explosion_wait)
      .Field("dead_vanish_root", &T::dead_vanish_root)
      .Field("dead_explosion_root", &T::dead_explosion_root)
      .Field("apple_bgm", &T::apple_bgm)
      .Field("apple_add_level_vital", &T::apple_add_level_vital)
      .Field("apple_add_level_attack", &T::apple_add_level_attack)
      .Field("apple_add_level_defense", &T::apple_add_level_defense);
}

// ---- Helpers ----

const BattleTsukaimaObject* CommonMultiPartsEnemyDianaII::Target() const { return loop_.target.Get(); }

// Origin of the crystal's shots, asked anew at each call, so a volley starts where the point is on
// that step. The z is dropped, which keeps shots on the plane of the field.
engine::Vec3 CommonMultiPartsEnemyDianaII::CrystalPoint() const {
  const engine::Vec3 p = boss_kit::MuzzlePoint(*this, crystal_pos);
  return {p.x, p.y, 0};
}

// Plays one clip on the base's rig and the four of this class so that they start it on the same
// step. A rig that isn't set is passed over and the others still play.
void CommonMultiPartsEnemyDianaII::AllRigs(const char* clip) {
  for (const auto* rig : {&anime_controller, &anime_body, &anime_cushion, &anime_hand_l, &anime_hand_r})
    if (EnemyMultiPartsAnimeController* r = rig->Get()) r->PlayAnime(clip);
}

// Poses the two hands alone and leaves body and cushion in their current clip. Attacks use it for
// their opening pose, and the pose stays until another clip is played on the hands, by a later
// attack or by AllRigs.
void CommonMultiPartsEnemyDianaII::Hands(const char* clip) {
  for (const auto* rig : {&anime_hand_l, &anime_hand_r})
    if (EnemyMultiPartsAnimeController* r = rig->Get()) r->PlayAnime(clip);
}

// Sound and glow that open an attack. Callers run it on a single step, guarded by a zero count or
// by a phase that is left at once; without such a guard it would start again on every step.
void CommonMultiPartsEnemyDianaII::CrystalEffect() {
  Sound(world(), kSoundCrystal);
  const engine::Vec3 p = CrystalPoint();
  if (BulletManager* manager = BulletManager::Instance(world()))
    manager->CreateForBullet(kCrystalGlow, p.x, p.y, 0, nullptr, nullptr, 0);
}

// One pulse of the beam's charge. updateBeam repeats it at three intervals, one for each charge
// phase.
void CommonMultiPartsEnemyDianaII::ChargeEff() {
  Sound(world(), kSoundCharge);
  boss_kit::Fire(*this, kBeamCharge, CrystalPoint());
}

// Puts a random familiar in loop_.target for the rest of the action. With none to pick, it ends
// the action itself through ResetPhase and returns false, so the caller must return at once and
// not touch the loop again on that step.
bool CommonMultiPartsEnemyDianaII::TakeTarget() {
  loop_.target = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
  if (loop_.target.Get() != nullptr) return true;
  ResetPhase();
  return false;
}

// Angle from the crystal to the target's tile, not to its exact position. It reads the target
// again on each call, so repeated shots follow a familiar that changes tile. When the target is
// gone the result is 0.
float CommonMultiPartsEnemyDianaII::TileAim() const {
  const BattleTsukaimaObject* target = loop_.target.Get();
  if (target == nullptr) return 0.0f;
  const engine::Vec3 from = CrystalPoint();
  return enemy_kind::DegreeTo(from.x, from.y, static_cast<float>(target->tileX) * kTile,
                              static_cast<float>(target->tileY) * kTile);
}

void CommonMultiPartsEnemyDianaII::Shot(int bullet_id, const engine::Vec3& at,
                                        const boss_kit::ShotSetUp& setup) {
  boss_kit::Shoot(*this, bullet_id, at, 0, setup);
}

// Creates one sun bullet and sets its flight from within the creation callback. Without a bullet
// manager nothing is made.
void CommonMultiPartsEnemyDianaII::SunShot(float degree) {
  BulletManager* manager = BulletManager::Instance(world());
  if (manager == nullptr) return;
  const engine::Vec3 p = CrystalPoint();
  // Copied to locals so that the callback captures plain values and does not need the boss when it
  // runs.
  const float speed = sun_bullet_lr_speed, multiple = sun_bullet_lr_multiple_speed;
  manager->CreateForBullet(kSun, p.x, p.y, 0, this, nullptr, 0, [degree, speed, multiple](BulletObject* b) {
    auto* sun = dynamic_cast<SunBullet*>(b);
    // The manager hands over the general bullet type. If the object made for this id is not a
    // SunBullet, it keeps the settings it was created with.
    if (sun == nullptr) return;
    sun->SetFirstDegree(degree);
    sun->SetFirstSpeed(speed);
    sun->SetMultipleSpeed(multiple);
  });
}

// Fires a fan of way bullets spread over wide degrees about fire_degree, all from one point. A way
// of 0 or less fires nothing.
void CommonMultiPartsEnemyDianaII::WayBullet(int bullet_id, float posx, float posy, float speed,
                                             float multispeed, float fire_degree, int way, float wide) {
  for (int i = 0; i < way; ++i) {
    // The index stops at way - 1, so the ratio never gets way itself and the upper edge stays
    // empty. Taking Ratio as a plain quotient, 4 bullets over 360 degrees sit at -180, -90, 0 and
    // 90 from the middle, and a full circle has no doubled bullet at its seam.
    const float d = Lerp(-wide / 2.0f, wide / 2.0f, Ratio(i, way)) + fire_degree;
    Shot(bullet_id, {posx, posy, 0}, {d, speed, multispeed, 0});
  }
}

// True when no continue has been used. A missing battle scene counts as none used, so the death
// then takes the same path as a run without continues.
bool CommonMultiPartsEnemyDianaII::NoContinue() {
  const Scene_Battle* battle = Scene_Battle::Instance(world());
  return battle == nullptr || battle->ContinueCount() == 0;
}

// Takes the drawn row into the loop, looking its number up in kActions. A null row leaves the loop
// as it is, so update draws again on its next step.
void CommonMultiPartsEnemyDianaII::AfterLot(const MstEnemyAction* action) {
  if (action == nullptr) return;
  loop_.Take(action->actionNo, kActions);
  // The handlers play their opening pose, sound and targeting at count 0, so a new action has to
  // begin there.
  loop_.cnt = 0;
}

// ---- Life ----

void CommonMultiPartsEnemyDianaII::initializeCommonMultiPartsEnemy() {
  // The selector is prepared before the entrance, well ahead of the first draw, which update makes
  // only once the boss can act.
  if (EnemyActionSelector* s = action_selector.Get()) s->Init();
  loop_ = Loop{};
  // Clearing the death counters along with the loop lets updateDead start from its first phase
  // again. The warning flags are not cleared here, so a message already logged is not repeated
  // after another initialization.
  lot_phase_ = dead_cnt_ = dead_phase_ = 0;
  appear_phase_ = appear_cnt_ = 0;
  state_ = State::APPEAR;
  if (engine::SceneObject* s = scale.Get()) s->SetLocalScale({1, 1, 1});
  // Puts the two nodes back to how a living boss shows them; updateDead switches both the other
  // way.
  boss_kit::ShowNode(dead_explosion_root, false);
  boss_kit::ShowNode(dead_vanish_root, true);
  AllRigs("Appear");
}

// Two timed stages: the entrance clip, then a pause in Idle before the talk and the fight. Each
// stage spends one further step on its change. With a duration of 2 and a wait of 1, two steps
// count, the third starts Idle, the fourth counts and the fifth hands over, so the entrance takes
// 5 steps.
void CommonMultiPartsEnemyDianaII::updateAppear() {
  if (appear_phase_ == 0) {
    if (appear_cnt_ < initial_anime_duration) {
      ++appear_cnt_;
      return;
    }
    AllRigs("Idle");
    appear_phase_ = 1;
    appear_cnt_ = 0;
    return;
  }
  if (appear_cnt_ < initial_anime_wait) {
    ++appear_cnt_;
    return;
  }
  boss_kit::EntryTalk(*this);
  appear_phase_ = appear_cnt_ = 0;
  // state_ is this class's own step through entrance and fight, while state is the enemy's general
  // state. Both must move on, but they are set separately because state may have changed during
  // the entrance.
  state_ = State::CONTROLLABLE;
  // A kill during the entrance stays a kill.
  if (state == EnemyObjectState::APPEAR) state = EnemyObjectState::CONTROLABLE;
  ResetPhase();
}

// One step of the living boss. The entrance returns early, so no action is drawn, no node is
// placed and no health threshold is checked until the boss is controllable.
void CommonMultiPartsEnemyDianaII::update() {
  switch (state_) {
    case State::INIT:
      initializeCommonMultiPartsEnemy();
      return;
    case State::APPEAR:
      updateAppear();
      return;
    case State::CONTROLLABLE:
      break;
  }
  // The draw comes before the switch, so a new action runs its first step in the same update that
  // drew it. If no selector is available or nothing is drawn, the state stays None and the boss
  // just stands.
  if (!loop_.Running()) {
    if (EnemyActionSelector* s = enemy_kind::SelectorOf(*this, action_selector.Get(), warned_no_selector_))
      AfterLot(enemy_kind::DrawAction(*s));
  }
  switch (loop_.state) {
    case Action::None:
      break;
    case Action::Wait:
      updateWait();
      break;
    case Action::Bubble:
      updateBubble();
      break;
    case Action::Needle:
      updateNeedle();
      break;
    case Action::ThunderBullet:
      updateThunderBullet();
      break;
    case Action::MiniSun:
      updateMiniSun();
      break;
    case Action::Ice:
      updateIce();
      break;
    case Action::Wing:
      updateWing();
      break;
    case Action::Blood:
      updateBlood();
      break;
    case Action::Fire:
      updateFire();
      break;
    case Action::FallRock:
      updateFallRock();
      break;
    case Action::Beam:
      updateBeam();
      break;
    case Action::Thunder:
      updateThunder();
      break;
    case Action::Heart:
      updateHeart();
      break;
    case Action::PolterGeist:
      updatePolterGeist();
      break;
    case Action::Final:
      updateFinal();
      break;
  }
  // Placed after the handler so that the nodes show the position this step ended with. The height
  // goes to a node of its own and is not added to y.
  boss_kit::PlaceNode(global_position, {x, y, 0});
  boss_kit::PlaceNode(higher_position, {0, high, 0});
  // The health check comes last, so a stun it starts falls after this step's action has run.
  updateLotPhase();
}

// Stuns the boss once below 60% and once below 30% of its health. The phase only rises here, so
// healing does not arm a threshold again. With HPMax 1000, 600 does nothing and 599 stuns.
void CommonMultiPartsEnemyDianaII::updateLotPhase() {
  if (HPMax <= 0) return;
  // Both sides are made float first; dividing the integers would give 0 for each HP below the
  // maximum and trip the thresholds at the first scratch.
  const float r = static_cast<float>(HP) / static_cast<float>(HPMax);
  if (lot_phase_ == 0 && r < 0.6f) {
    lot_phase_ = 1;
    Stun();
  } else if (lot_phase_ == 1 && r < 0.3f) {
    lot_phase_ = 2;
    Stun();
  }
}

// The base's handling runs first; then all rigs go to Idle, so a stun in the middle of an attack
// does not leave the hands in that attack's pose.
void CommonMultiPartsEnemyDianaII::OnStun() {
  CommonMultiPartsEnemy::OnStun();
  AllRigs("Idle");
}

// ---- Actions ----

void CommonMultiPartsEnemyDianaII::updateWait() {
  if (loop_.Wait(wait_duration)) ResetPhase();
}

// Opening pose, then a spiral of bubbles from the crystal, then a pause. The spiral has one arm
// until bubble_2way_frame and two mirrored arms from that count on.
void CommonMultiPartsEnemyDianaII::updateBubble() {
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt == 0) {
        CrystalEffect();
        Hands("Goo");
      }
      if (loop_.Wait(bubble_before_wait)) ProgressPhase();
      return;
    case 1: {
      if (loop_.cnt >= bubble_duration) {
        ProgressPhase();
        return;
      }
      if (loop_.Every(bubble_interval)) {
        const int arms = loop_.cnt < bubble_2way_frame ? 1 : 2;
        // Degrees the arm turns per count. A lap of 0 gives no turn in place of a division by
        // zero, and the bubbles then all go to 270.
        const float turn = bubble_lap_duration != 0 ? 360.0f / static_cast<float>(bubble_lap_duration) : 0.0f;
        const engine::Vec3 at = CrystalPoint();
        for (int k = 0; k < arms; ++k) {
          // The arms turn in opposite senses from 270. With a lap of 120 the turn is 3 degrees, so
          // at count 30 the first arm points to 360 and the second to 180.
          const float s = k == 0 ? 1.0f : -1.0f;
          Shot(kBubble, at, {270.0f + s * turn * static_cast<float>(loop_.cnt), bubble_speed, 0, 0});
          Sound(world(), kSoundBubble);
        }
      }
      ++loop_.cnt;
      return;
    }
    default:
      if (loop_.Wait(bubble_after_wait)) ResetPhase();
      return;
  }
}

// Number of waves that all five wave arrays can serve, which is the length of the shortest. Start
// degrees set how many are wanted: with 4 of them and 3 waits, 3 waves run and one warning is
// logged. Longer companion arrays are cut without a message.
int CommonMultiPartsEnemyDianaII::NeedleWaves() {
  const std::size_t n = needle_start_degrees.size();
  const std::size_t served = std::min(
      {n, needle_end_degrees.size(), needle_durations.size(), needle_intervals.size(), needle_waits.size()});
  if (served < n && !warned_needle_arrays_) {
    warned_needle_arrays_ = true;
    world().log().Warning("'" + object().Path() + "': the Needle wave arrays serve " +
                          std::to_string(served) + " of " + std::to_string(n) + " waves");
  }
  return static_cast<int>(served);
}

// Each wave uses two phases, the even one to fire and the odd one to rest, so phase / 2 is the
// wave: phases 0 and 1 are wave 0, phases 2 and 3 are wave 1. The opening pose belongs to phase 0
// alone and is not repeated between waves.
void CommonMultiPartsEnemyDianaII::updateNeedle() {
  if (loop_.phase == 0 && loop_.cnt == 0) {
    Hands("Choki");
    CrystalEffect();
  }
  const int waves = NeedleWaves();
  const int w = loop_.phase / 2;
  // Must stay ahead of the indexing below, since it keeps w inside all five arrays. With no waves
  // at all the pose and glow still play once and the action ends on that step.
  if (w >= waves) {
    ResetPhase();
    return;
  }
  const auto at = static_cast<std::size_t>(w);
  if (loop_.phase % 2 == 1) {
    if (!loop_.Wait(needle_waits[at])) return;
    ProgressPhase();
    // After the last rest the action ends on this same step and does not wait for the next one to
    // find that no wave is left.
    if (w + 1 >= waves) ResetPhase();
    return;
  }
  const int duration = needle_durations[at];
  if (loop_.cnt >= duration) {
    ProgressPhase();
    return;
  }
  if (loop_.Every(needle_intervals[at])) {
    // The volley's base angle sweeps from the wave's start to its end over the duration. The
    // duration is above 0 here, as a count that has reached it returned just before.
    const float base = Lerp(needle_start_degrees[at], needle_end_degrees[at], Ratio(loop_.cnt, duration));
    Sound(world(), kSoundVolley);
    if (static_cast<int>(needle_way_speed_adds.size()) < needle_way && !warned_needle_adds_) {
      warned_needle_adds_ = true;
      world().log().Warning("'" + object().Path() + "': needle_way_speed_adds has " +
                            std::to_string(needle_way_speed_adds.size()) + " of " +
                            std::to_string(needle_way) + " entries; the others add 0");
    }
    const engine::Vec3 from = CrystalPoint();
    // The fan opens to one side of the base and is not centred on it: base 200, 3 needles and an
    // interval of 15 give 200, 215 and 230. Each needle may have its own extra speed, and a needle
    // past the end of that list adds 0.
    for (int i = 0; i < needle_way; ++i) {
      const float add = i < static_cast<int>(needle_way_speed_adds.size())
                            ? needle_way_speed_adds[static_cast<std::size_t>(i)]
                            : 0.0f;
      Shot(kNeedle, from, {base + static_cast<float>(i) * needle_degree_interval, needle_speed + add, 0, 0});
    }
  }
  ++loop_.cnt;
}

// Opening pose, then rings of bullets at a fixed interval, then a pause.
void CommonMultiPartsEnemyDianaII::updateThunderBullet() {
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt == 0) {
        Hands("Par");
        CrystalEffect();
      }
      if (loop_.Wait(setup_wait_thunder_bullet)) ProgressPhase();
      return;
    case 1:
      if (loop_.cnt >= frame_thunder_bullet) {
        ProgressPhase();
        return;
      }
      if (loop_.Every(interval_frame_thunder_bullet)) {
        Sound(world(), kSoundThunderBullet);
        const engine::Vec3 from = CrystalPoint();
        const int way = way_thunder_bullet;
        // The count itself is the ring's first angle, so the rings turn one degree per step: with
        // 4 bullets, the ring at count 30 goes to 30, 120, 210 and 300. With a way of 0 the loop
        // body is not entered, so the division by way is never made.
        for (int i = 0; i < way; ++i)
          Shot(kThunderBullet, from,
               {static_cast<float>(loop_.cnt) + static_cast<float>(i) * 360.0f / static_cast<float>(way),
                bullet_speed_thunder_bullet, 0, 0});
      }
      ++loop_.cnt;
      return;
    default:
      if (loop_.Wait(finish_wait_thunder_bullet)) ResetPhase();
      return;
  }
}

// Throws one sun to the left and then one to the right. Phases 1 to 3 are prepare, pause and
// throw, rest; 4 to 6 repeat them for the other side, and a last rest closes the action. Phases 1
// and 4 share their code, as do 2 and 5.
void CommonMultiPartsEnemyDianaII::updateMiniSun() {
  switch (loop_.phase) {
    case 0:
      Hands("Par");
      CrystalEffect();
      // Phase 0 is left at once, so its pose and glow need no test of the count. The fall through
      // lets the preparation begin on this same step.
      ProgressPhase();
      [[fallthrough]];
    case 1:
    case 4:
      if (loop_.Wait(sun_bullet_lr_prepare)) ProgressPhase();
      return;
    case 2:
    case 5:
      if (!loop_.Wait(sun_bullet_lr_pause_wait)) return;
      // The phase tells the side, so it has to be read before ProgressPhase: phase 2 throws
      // towards 180, phase 5 towards 0.
      SunShot(loop_.phase == 2 ? 180.0f : 0.0f);
      ProgressPhase();
      return;
    case 3:
      if (!loop_.Wait(sun_bullet_lr_after)) return;
      Hands("Par");
      ProgressPhase();
      return;
    case 6:
      if (loop_.Wait(sun_bullet_lr_after)) ProgressPhase();
      return;
    default:
      if (loop_.Wait(sun_bullet_lr_after)) ResetPhase();
      return;
  }
}

// Sweeps a stream of ice across an arc and, after a pause, back again. Phases 1 and 3 are the two
// sweeps, and ice_after_wait serves both as the pause between them and as the closing rest.
void CommonMultiPartsEnemyDianaII::updateIce() {
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt == 0) CrystalEffect();
      if (loop_.Wait(ice_before_wait)) ProgressPhase();
      return;
    case 1:
    case 3: {
      if (loop_.cnt >= ice_duration) {
        ProgressPhase();
        return;
      }
      if (loop_.cnt == 0) Sound(world(), kSoundIce);
      if (loop_.Every(ice_interval)) {
        // The way back swaps the ends and keeps the same ratio. With an arc from 200 to 340, both
        // sweeps pass 270 at half the duration, the first rising and the second falling.
        const bool back = loop_.phase == 3;
        const float t = Ratio(loop_.cnt, ice_duration);
        const float d =
            back ? Lerp(ice_end_degree, ice_start_degree, t) : Lerp(ice_start_degree, ice_end_degree, t);
        Shot(kIce, CrystalPoint(), {d, ice_first_speed, ice_multiple_speed, 0});
      }
      ++loop_.cnt;
      return;
    }
    case 2:
      if (loop_.Wait(ice_after_wait)) ProgressPhase();
      return;
    default:
      if (loop_.Wait(ice_after_wait)) ResetPhase();
      return;
  }
}

// Fires a fan at each count listed in wing_frame, all within a single phase. The end test stands
// first, so an entry equal to wing_duration or above it never fires.
void CommonMultiPartsEnemyDianaII::updateWing() {
  if (loop_.cnt >= wing_duration) {
    ResetPhase();
    return;
  }
  if (loop_.cnt == 0) {
    Hands("Choki");
    CrystalEffect();
  }
  // The list need not be sorted, and a count listed twice fires once. An entry of 0 fires on the
  // same step as the opening pose.
  if (std::find(wing_frame.begin(), wing_frame.end(), loop_.cnt) != wing_frame.end()) {
    Sound(world(), kSoundWing);
    const float range = wing_left_to_right_bullet_degree_range;
    const int length = wing_left_to_right_bullet_length;
    const engine::Vec3 from = CrystalPoint();
    // The fan starts at the lower edge and stops one gap short of the upper one: a range of 90
    // with 3 bullets gives 225, 255 and 285, not 315.
    for (int j = 0; j < length; ++j)
      Shot(kWing, from,
           {270.0f - range / 2.0f + static_cast<float>(j) * range / static_cast<float>(length),
            wing_bullet_speed, 0, wing_bullet_add_rotate});
  }
  ++loop_.cnt;
}

// A single aimed shot, then a rest. The target is taken before glow and sound, so nothing is seen
// or heard when there is no familiar to aim at, and the angle is fixed at the moment of firing.
void CommonMultiPartsEnemyDianaII::updateBlood() {
  if (loop_.cnt == 0) {
    if (!TakeTarget()) return;
    CrystalEffect();
    Sound(world(), kSoundBlood);
    Shot(kBlood, CrystalPoint(), {TileAim(), blood_speed, 0, 0});
  }
  if (loop_.Wait(blood_after_wait)) ResetPhase();
}

// Charge effect, then a stream straight along 270, then a rest. The flame's sound is played once
// on the step that ends the charge, not with each shot.
void CommonMultiPartsEnemyDianaII::updateFire() {
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt == 0) {
        Hands("Goo");
        CrystalEffect();
        boss_kit::Fire(*this, kFireCharge, CrystalPoint());
      }
      if (!loop_.Wait(fire_before_wait)) return;
      Sound(world(), kSoundFire);
      ProgressPhase();
      return;
    case 1:
      if (loop_.cnt >= fire_duration) {
        ProgressPhase();
        return;
      }
      if (loop_.Every(fire_interval)) Shot(kFire, CrystalPoint(), {270.0f, fire_speed, 0, 0});
      ++loop_.cnt;
      return;
    default:
      if (loop_.Wait(fire_after_wait)) ResetPhase();
      return;
  }
}

// Drops all its stones on the first step, around the tile the target holds then; a familiar that
// moves afterwards is not followed. The remaining steps only wait.
void CommonMultiPartsEnemyDianaII::updateFallRock() {
  if (loop_.cnt == 0) {
    Hands("Goo");
    CrystalEffect();
    // Pose and glow have already played at this point, so a missing target ends the action after
    // them but before the shake and the stones.
    if (!TakeTarget()) return;
    boss_kit::Shake(world(), move_shake_size, jump_shake_frame, false, true);
    Sound(world(), kSoundFall);
    const BattleTsukaimaObject* target = loop_.target.Get();
    const float cx = static_cast<float>(target->tileX) * kTile,
                cy = static_cast<float>(target->tileY) * kTile;
    const float r = fall_stones_area_radius;
    boss_kit::StoneBreak brk;
    brk.sound = kSoundBroken;
    brk.first_id = kBrokenStone;
    brk.first_num = fall_stones_broken_num;
    engine::Random& random = world().random();
    for (int i = 0; i < fall_stones_num; ++i) {
      // The two axes are drawn separately, so the stones fall in a square of side 2r around the
      // tile, corners included, and not in a circle.
      const float px = cx + random.Range(-r, r);
      const float py = cy + random.Range(-r, r);
      // Heights rise with the index in place of being random, which staggers the stones. Taking
      // Ratio as a plain quotient, 4 stones between 800 and 1200 start at 800, 900, 1000 and 1100.
      const float h = Lerp(fall_stones_high_min, fall_stones_high_max, Ratio(i, fall_stones_num));
      boss_kit::DropStone(*this, kFallStone, px, py, h, random.Range(0.0f, 360.0f), fall_stones_wait, brk);
    }
  }
  if (loop_.Wait(after_fall_wait)) ResetPhase();
}

// Three charge phases, the beam, its explosion and a rest. Each charge has its own length and its
// own pulse interval, so designers can quicken the pulses as the shot nears.
void CommonMultiPartsEnemyDianaII::updateBeam() {
  switch (loop_.phase) {
    case 0:
      // The end test comes before the count 0 work, so a first charge of length 0 goes straight to
      // the next phase with no glow or pulse from this one.
      if (loop_.cnt >= frame_beam_charge1) {
        Hands("Choki");
        ProgressPhase();
        return;
      }
      if (loop_.cnt == 0) CrystalEffect();
      if (loop_.Every(frame_beam_charge1_effect)) ChargeEff();
      ++loop_.cnt;
      return;
    case 1:
      if (loop_.cnt >= frame_beam_charge2) {
        ProgressPhase();
        return;
      }
      if (loop_.Every(frame_beam_charge2_effect)) ChargeEff();
      ++loop_.cnt;
      return;
    case 2:
      if (loop_.cnt >= frame_beam_charge3) {
        // The beam leaves on the step that ends the third charge, so the explosion's wait is
        // counted from the shot itself.
        Sound(world(), kSoundBeam);
        boss_kit::Fire(*this, kBeam, CrystalPoint());
        ProgressPhase();
        return;
      }
      if (loop_.Every(frame_beam_charge3_effect)) ChargeEff();
      ++loop_.cnt;
      return;
    case 3:
      if (!loop_.Wait(frame_beam_explosion_wait)) return;
      Sound(world(), kSoundBeamExplosion);
      // The explosion has a fixed place, given in tiles and unrelated to the crystal: (2, -3)
      // becomes (100, -150).
      boss_kit::Fire(*this, kBeamExplosion, {explosion_pos.x * kTile, explosion_pos.y * kTile, 0});
      ProgressPhase();
      return;
    default:
      if (loop_.Wait(frame_beam_finish_wait)) ResetPhase();
      return;
  }
}

// Strikes the listed points one after another, one per interval, after a preparation that starts
// on the same step as the pose.
void CommonMultiPartsEnemyDianaII::updateThunder() {
  switch (loop_.phase) {
    case 0:
      Hands("Par");
      CrystalEffect();
      ProgressPhase();
      [[fallthrough]];
    case 1:
      if (loop_.Wait(thunder_prepare)) ProgressPhase();
      return;
    case 2: {
      // The interval divides and takes a remainder below, so it has to be at least 1 here.
      const int interval =
          boss_kit::IntervalAtLeastOne(*this, thunder_interval, "thunder_interval", warned_interval_);
      // Index of the strike due. With an interval of 20 and 3 points, strikes fall at counts 0, 20
      // and 40, and the phase ends at 60, one full interval after the last. An empty list ends the
      // phase on its first step.
      const int n = loop_.cnt / interval;
      if (n >= static_cast<int>(thunder_points.size())) {
        ProgressPhase();
        return;
      }
      if (loop_.cnt % interval == 0) {
        Sound(world(), kSoundThunder);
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

// A stream of aimed shots at one familiar. The target is chosen once, but TileAim is asked for
// each shot, so the stream follows that familiar from tile to tile.
void CommonMultiPartsEnemyDianaII::updateHeart() {
  if (loop_.cnt == 0) {
    if (!TakeTarget()) return;
    CrystalEffect();
  }
  if (loop_.cnt >= heart_lr_duration) {
    ResetPhase();
    return;
  }
  if (loop_.Every(heart_lr_interval)) {
    Sound(world(), kSoundHeart);
    Shot(kHeart, CrystalPoint(), {TileAim(), heart_first_speed, heart_multiple_speed, 0});
  }
  ++loop_.cnt;
}

// Places weapons one by one along an arc around the target, each waiting before it flies. Phase 0
// makes them and the next phase is the closing rest.
void CommonMultiPartsEnemyDianaII::updatePolterGeist() {
  if (loop_.phase != 0) {
    if (loop_.Wait(polter_geist1_after_wait)) ResetPhase();
    return;
  }
  if (loop_.cnt == 0) {
    if (!TakeTarget()) return;
    CrystalEffect();
  }
  const int interval = polter_geist1_interval;
  const int length = polter_geist1_weapon_length;
  // The weapon comes before the end test: the last one (n = length) is made
  // on the step that ends the phase.
  const BattleTsukaimaObject* target = loop_.target.Get();
  // Without a target no weapon is made, but the count still runs, so the phase ends on time even
  // if the familiar vanishes halfway.
  if (target != nullptr && loop_.Every(interval)) {
    const int n = boss_kit::Div(loop_.cnt, interval);
    // n runs from 0 to length, so both ends of the arc get a weapon: a length of 4 from 0 to 180
    // degrees gives five, at 0, 45, 90, 135 and 180. A length of 0 divides by 1 and makes a single
    // weapon at the start angle.
    const float a = polter_geist1_wide_start + static_cast<float>(n) *
                                                   (polter_geist1_wide_end - polter_geist1_wide_start) /
                                                   static_cast<float>(length == 0 ? 1 : length);
    const engine::Vec3 centre{static_cast<float>(target->tileX) * kTile,
                              static_cast<float>(target->tileY) * kTile, 0};
    const engine::Vec3 p = Around(centre, a, polter_geist1_distance);
    const int kind = world().random().Range(0, kWeaponKinds);
    // Earlier weapons get a longer stop, so that all come due together. With length 4, interval 10
    // and wait 60, the first is made at count 0 with stop 100 and the last at count 40 with stop
    // 60; both reach 100.
    const int stop = polter_geist1_wait + interval * (length - n);
    const engine::Vec3 to = target->GetPosition();
    // The arc is centred on the tile, but the flight is aimed at the familiar's actual position.
    // It is worked out now and stored in the weapon, so later movement does not change it.
    const float degree = enemy_kind::DegreeTo(p.x, p.y, to.x, to.y);
    const float speed = polter_geist1_first_speed;
    boss_kit::Summon<CommonEnemyWeaponOneStop>(*this, kWeaponFirst + kind, boss_kit::kSummonTile,
                                               boss_kit::kSummonTile,
                                               [p, stop, degree, speed](CommonEnemyWeaponOneStop& weapon) {
                                                 weapon.SetPosition(p.x, p.y);
                                                 weapon.SetStopFrame(stop);
                                                 weapon.SetDegree(degree);
                                                 weapon.SetFirstSpeed(speed);
                                               });
  }
  if (loop_.cnt >= length * interval) {
    ProgressPhase();
    return;
  }
  ++loop_.cnt;
}

// ---- The final barrage ----

void CommonMultiPartsEnemyDianaII::updateFinal() {
  // Leads through a wait, the three barrage patterns as phases 1 to 3, and a rest, with one shared
  // count for them all.
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt == 0) CrystalEffect();
      if (loop_.cnt >= wait_final) {
        ProgressPhase();
        return;
      }
      break;
    case 1:
      updatePatternA();
      break;
    case 2:
      updatePatternB();
      break;
    case 3:
      updatePatternC();
      break;
    default:
      if (loop_.cnt >= final_after_wait) {
        ResetPhase();
        return;
      }
      break;
  }
  // The patterns do not count for themselves and rely on this line, which is why they may return
  // early on steps without a volley. The opening wait and the closing rest return before it when
  // they end.
  ++loop_.cnt;
}

// Rings of fans that start away from the crystal and turn over the pattern's duration. The start
// points are 360 / final_pattern_a_fire degrees apart, so 4 of them stand at right angles.
void CommonMultiPartsEnemyDianaII::updatePatternA() {
  if (loop_.cnt >= final_duration_pattern_a) {
    ProgressPhase();
    return;
  }
  if (!loop_.Every(final_pattern_a_interval)) return;
  Sound(world(), kSoundVolley);
  const engine::Vec3 crystal = CrystalPoint();
  const float t = Ratio(loop_.cnt, final_duration_pattern_a);
  for (int i = 0; i < final_pattern_a_fire; ++i) {
    const float d = final_pattern_a_rot_start +
                    static_cast<float>(i) * 360.0f / static_cast<float>(final_pattern_a_fire) +
                    Lerp(final_pattern_a_rot_start, final_pattern_a_rot_end, t);
    // One angle serves for both the start point and the fan's middle, so each fan faces straight
    // away from the crystal.
    const engine::Vec3 e = Around(crystal, d, final_pattern_a_distance);
    WayBullet(kBarrageOrb, e.x, e.y, final_pattern_a_speed, 1, d, final_pattern_a_way, final_pattern_a_wide);
  }
}

// Two streams on separate intervals: a turning spread from the crystal, and mirrored fans whose
// angle follows a curve. When both intervals fall on one step, both fire.
void CommonMultiPartsEnemyDianaII::updatePatternB() {
  if (loop_.cnt >= final_duration_pattern_b) {
    ProgressPhase();
    return;
  }
  const engine::Vec3 crystal = CrystalPoint();
  if (loop_.Every(final_pattern_b_circle_interval)) {
    Sound(world(), kSoundVolley);
    // The spread turns with the count, not with the number of volleys: an interval of 10 and 3
    // degrees per count set successive volleys 30 degrees apart, starting from 270.
    WayBullet(kCircleOrb, crystal.x, crystal.y, final_pattern_b_circle_speed, 1,
              static_cast<float>(loop_.cnt) * final_pattern_b_circle_degree + 270.0f,
              final_pattern_b_circle_length, final_pattern_b_circle_wide);
  }
  if (loop_.Every(final_pattern_b_interval)) {
    Sound(world(), kSoundVolley);
    const float e = enemy_kind::EvaluateCurve(*this, final_pattern_b_fire_curve, "final_pattern_b_fire_curve",
                                              Ratio(loop_.cnt, final_duration_pattern_b), warned_no_curve_);
    for (int i = 0; i < final_pattern_b_fire; ++i) {
      // The first fan takes the curve's value negative and the others positive, so a pair mirrors
      // about 270: a value of 0.25 gives 180 and 360.
      const float s = i == 0 ? -1.0f : 1.0f;
      const float d = s * e * 360.0f + 270.0f;
      const engine::Vec3 p = Around(crystal, d, final_pattern_b_distance);
      // The fans fly at pattern A's speed.
      WayBullet(kBarrageOrb, p.x, p.y, final_pattern_a_speed, 1, d, final_pattern_b_way,
                final_pattern_b_wide);
    }
  }
}

// Volleys from the crystal that step through a list of angles and a list of speeds. The shape of
// each spread, its bullet count and width, is the one set for pattern B's circle.
void CommonMultiPartsEnemyDianaII::updatePatternC() {
  if (loop_.cnt >= final_duration_pattern_c) {
    ProgressPhase();
    return;
  }
  if (!loop_.Every(final_pattern_c_interval)) return;
  Sound(world(), kSoundVolley);
  const int d_len = static_cast<int>(final_pattern_c_degrees.size());
  const int s_len = static_cast<int>(final_pattern_c_speeds.size());
  // Both sizes are used as divisors or indices below, so an empty list must stop here. The pattern
  // then stays silent but still lasts its full duration, as updateFinal keeps counting.
  if (d_len == 0 || s_len == 0) {
    if (!warned_degrees_) {
      warned_degrees_ = true;
      world().log().Warning(
          "'" + object().Path() +
          "': final_pattern_c_degrees or final_pattern_c_speeds is empty; pattern C fires nothing");
    }
    return;
  }
  const int n = boss_kit::Div(loop_.cnt, final_pattern_c_interval);
  // The angle changes with each volley and starts over at the end of the list. Entries are offsets
  // from 270, so 0 points along negative y.
  const float degree = final_pattern_c_degrees[static_cast<std::size_t>(n % d_len)] + 270.0f;
  // A speed is kept for as many volleys as there are speeds, and the index wraps at the number of
  // angles. With 3 angles and 2 speeds, volleys 0 to 5 get the indices 0, 0, 1, 1, 2, 2.
  int si = (n / s_len) % d_len;
  // With more angles than speeds the index can pass the end of the speed list. It is then held at
  // the last entry, so index 2 in that example reads speed 1.
  if (si >= s_len) {
    if (!warned_speeds_) {
      warned_speeds_ = true;
      world().log().Warning("'" + object().Path() + "': final_pattern_c_speeds has " + std::to_string(s_len) +
                            " entries; later volleys read its last");
    }
    si = s_len - 1;
  }
  const engine::Vec3 crystal = CrystalPoint();
  WayBullet(kCircleOrb, crystal.x, crystal.y, final_pattern_c_speeds[static_cast<std::size_t>(si)], 1, degree,
            final_pattern_b_circle_length, final_pattern_b_circle_wide);
}

// ---- Death ----

void CommonMultiPartsEnemyDianaII::OnDead() { CommonMultiPartsEnemy::OnDead(); }

// Phase and count change together; a count carried over would shorten the next phase's wait.
void CommonMultiPartsEnemyDianaII::ProgressDead() {
  ++dead_phase_;
  dead_cnt_ = 0;
}

// Vanishing clip and music fade, explosion and disappearance, a wait, then new music and a closing
// talk. The last phase only counts, and the death is completed by FinishDeath when the talk calls
// back.
void CommonMultiPartsEnemyDianaII::updateDead() {
  switch (dead_phase_) {
    case 0:
      AllRigs("Vanish");
      Sound(world(), kSoundVanish);
      Snd::Fade(world(), Snd::CH::BGM, kDeathFade, true);
      ProgressDead();
      return;
    case 1:
      // Equality makes the explosion start once. It is tested before the vanishing, so equal
      // frames still show it, while an explosion frame later than dead_vanish_frame is never
      // reached.
      if (dead_cnt_ == dead_explosion_frame) {
        boss_kit::ShowNode(dead_explosion_root, true);
        Sound(world(), kSoundExplosion1);
        Sound(world(), kSoundExplosion2);
      }
      if (dead_cnt_ >= dead_vanish_frame) {
        boss_kit::ShowNode(dead_vanish_root, false);
        ProgressDead();
        // The map's background changes only if no continue was used and this particular map
        // controller is present; on another map the death goes on without it.
        if (NoContinue())
          if (auto* moon = BattleMapCustomController::Find<BattleMapCustomController00010510>(world()))
            moon->ChangeBG(1);
        return;
      }
      ++dead_cnt_;
      return;
    case 2:
      if (dead_cnt_ >= dead_explosion_wait) {
        ProgressDead();
        return;
      }
      ++dead_cnt_;
      return;
    case 3:
      // Stored once, so that the music, the talk and FinishDeath all act on the same answer.
      no_continue_at_death_ = NoContinue();
      Snd::Play(world(), no_continue_at_death_ ? kMusicNoContinue : kMusicContinue, Snd::CH::BGM, true);
      ProgressDead();
      [[fallthrough]];
    case 4: {
      // Phase 3 falls through to here, so one step moves the phase from 3 to 5. It moves on before
      // the talk is fired, so later steps land in the default branch and the talk is not started
      // twice.
      ProgressDead();
      // The talk may finish many steps later, so the callback holds a reference it can test and
      // not a bare this. If the boss is gone by then, nothing happens.
      engine::Ref<CommonMultiPartsEnemyDianaII> self(this);
      const bool no_continue = no_continue_at_death_;
      BattleServices::FireBattleTalk(
          world(), BattleTalkTiming::Custom, mst_id,
          [self, no_continue] {
            if (CommonMultiPartsEnemyDianaII* boss = self.Get()) boss->FinishDeath(no_continue);
          },
          no_continue ? 1 : 0);
      return;
    }
    default:
      ++dead_cnt_;
      return;
  }
}

// Last act of the death, run from the talk's callback. Without continues it opens a portal for a
// further boss first; on both paths it then sets the state to END.
void CommonMultiPartsEnemyDianaII::FinishDeath(bool no_continue) {
  // Acts only on a boss still in DEAD. As END is set below, a second callback would find another
  // state and could not open a second portal.
  if (state != EnemyObjectState::DEAD) return;
  if (no_continue) {
    CodeRow row;
    row.enemy_id = kExtraBoss;
    row.bosstype = BossType::ExtraBoss1;
    // The next boss's levels build on this one's, each with its own designer bonus: a vital level
    // of 50 with a bonus of 10 gives 60.
    row.lv_vital = level_vital + apple_add_level_vital;
    row.lv_atk = level_attack + apple_add_level_attack;
    row.lv_def = level_defense + apple_add_level_defense;
    row.create_length = 1;
    row.interval = 1;
    row.pos_x = 0;
    row.pos_y = 0;
    row.bgm = apple_bgm;
    OpenCodeRowPortal(world(), 0, 0, BattleMagicCircleFactory::CircleType::None, kExtraBossDelay, row);
    BattleServices::PlayBossCaution(world(), true);
  }
  state = EnemyObjectState::END;
}

}  // namespace game
