/*
 * Runs a boss that hops round a ring of tiles, fires aimed shots, hides among decoys and crosses
 * the field as a bouncing crown. Once it has scaled in, update draws an action when none is
 * running, gives it one step, then sets the floating height. Each action is a small state machine
 * on loop_: the phase picks the stage and the count times it, so a stage's opening work hangs on a
 * count of 0. The actions share x, y and the hop's start and goal, and position_index_ ties hops
 * and decoys to the same ring. Death has its own phase and count, stepped by updateDead.
 */
#include "game/bosses/RingCrownBoss.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/bosses/CommonMultiPartsEnemyDummyFennel.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyMultiPartsAnimeController.h"

namespace game {

using boss_kit::Ratio;
using boss_kit::Sound;

namespace {
// World units to a tile: tile (3, -2) lies at (150, -100). Ring points are held in tiles, x and y
// in world units.
constexpr float kTile = 50.0f;
constexpr float kRadians = 3.14159265358979f / 180.0f;
// A hop longer than this many steps is a speed of (nearly) 0: it lands at once.
constexpr float kLongestHop = 1.0e6f;

engine::Vec2 Lerp2(engine::Vec2 a, engine::Vec2 b, float t) {
  return {enemy_kind::Lerp(a.x, b.x, t), enemy_kind::Lerp(a.y, b.y, t)};
}
}  // namespace

// Registers the designer fields by name on top of those of the base type. The strings are separate
// from the member names, so a renamed member needs its pair here looked after.
void RingCrownBoss::Describe(engine::TypeBuilder<RingCrownBoss>& t) {
  using T = RingCrownBoss;
  t.Base<CommonMultiPartsEnemy>()
      .Field("action_selector", &T::action_selector)
      .Field("move_points", &T::move_points)
      .Field("move_curve", &T::move_curve)
      .Field("move_wait", &T::move_wait)
      .Field("move_shoot_interval", &T::move_shoot_interval)
      .Field("shoot_position", &T::shoot_position)
      .Field("shoot_speed", &T::shoot_speed)
      .Field("dummy_create_first_wait", &T::dummy_create_first_wait)
      .Field("dummy_length", &T::dummy_length)
      .Field("dummy_add_pinch", &T::dummy_add_pinch)
      .Field("dummy_shoot_wait", &T::dummy_shoot_wait)
      .Field("dummy_shoot_interval", &T::dummy_shoot_interval)
      .Field("vanish_duration", &T::vanish_duration)
      .Field("dummy_after", &T::dummy_after)
      .Field("dummy_id", &T::dummy_id)
      .Field("crown_attack_prepare_duration", &T::crown_attack_prepare_duration)
      .Field("crown_attack_prepare_curve", &T::crown_attack_prepare_curve)
      .Field("crown_attack_duration", &T::crown_attack_duration)
      .Field("crown_attack_back_duration", &T::crown_attack_back_duration)
      .Field("crown_attack_sound_interval", &T::crown_attack_sound_interval)
      .Field("crown_attack_l", &T::crown_attack_l)
      .Field("crown_attack_r", &T::crown_attack_r)
      .Field("crown_attack_t", &T::crown_attack_t)
      .Field("crown_attack_b", &T::crown_attack_b)
      .Field("crown_attack_interval", &T::crown_attack_interval)
      .Field("crown_attack_pos", &T::crown_attack_pos)
      .Field("crown_attack_after_wait", &T::crown_attack_after_wait)
      .Field("dead_fly_duration", &T::dead_fly_duration)
      .Field("dead_dest_x", &T::dead_dest_x)
      .Field("dead_dest_y", &T::dead_dest_y)
      .Field("normal_crown_object", &T::normal_crown_object)
      .Field("rolling_crown_object", &T::rolling_crown_object)
      .Field("anime_controller_sub", &T::anime_controller_sub)
      .Field("anime_controller_rolling", &T::anime_controller_rolling)
      .Field("fuwa_high", &T::fuwa_high)
      .Field("fuwa_frame", &T::fuwa_frame)
      .Field("fuwa_curve", &T::fuwa_curve)
      .Field("dead_shake_duration", &T::dead_shake_duration)
      .Field("dead_shake_x", &T::dead_shake_x);
}

// ---- Helpers ----

BattleTsukaimaObject* RingCrownBoss::Target() const { return loop_.target.Get(); }

// Reads a curve at the fraction count / steps: step 15 of 60 reads it at 0.25. The callers and
// updateFloating share one warned_no_curve_ flag.
float RingCrownBoss::Curve(const engine::Curve& curve, const char* name, int count, int steps) {
  return enemy_kind::EvaluateCurve(*this, curve, name, Ratio(count, steps), warned_no_curve_);
}

// Swaps the two crown nodes so that one is shown while the other is hidden; showing either by
// itself would break the pair.
void RingCrownBoss::ShowCrown(bool worn) {
  boss_kit::ShowNode(normal_crown_object, worn);
  boss_kit::ShowNode(rolling_crown_object, !worn);
}

// Scales the body node alone, for the crown attack and the death. Appearing and vanishing go
// through the separate scale node, so the two effects don't overwrite each other.
void RingCrownBoss::SetBodyScale(float s) {
  if (engine::SceneObject* b = body_object.Get()) b->SetLocalScale({s, s, 1});
}

void RingCrownBoss::SetScale(float s) {
  if (engine::SceneObject* n = scale.Get()) n->SetLocalScale({s, s, 1});
}

// Pushes x and y to the ground node at once, for a jump in position that has no hop to carry it.
void RingCrownBoss::PlaceGround() { boss_kit::PlaceNode(global_position, {x, y, 0}); }

void RingCrownBoss::IdlePose() {
  if (EnemyAnimeController* c = anime_controller_boss.Get()) c->PlayFront(false);
  if (EnemyAnimeController* c = anime_controller_rolling.Get()) c->PlayFront(false);
  if (EnemyMultiPartsAnimeController* rig = anime_controller.Get()) rig->PlayDefault();
  if (engine::Animator* sub = anime_controller_sub.Get()) sub->Play("None");
}

// In a pinch the speed doubles, which halves a hop's duration: 100 units at speed 2 take 50 steps,
// at speed 4 only 25. The crown's flight speed comes from here too.
float RingCrownBoss::GetSpeed() const {
  const float s = CommonMultiPartsEnemy::GetSpeed();
  return boss_kit::InPinch(*this) ? s * 2.0f : s;
}

// ---- Life ----

void RingCrownBoss::initializeCommonMultiPartsEnemy() {
  if (EnemyActionSelector* s = action_selector.Get()) {
    s->Init();
    // The selector keeps this callback, so it holds a Ref and answers 0 when the boss can no
    // longer be reached.
    engine::Ref<RingCrownBoss> self(this);
    s->SetCustom([self] {
      const RingCrownBoss* e = self.Get();
      return e != nullptr ? e->CustomValue() : 0;
    });
  }
  // Everything an earlier run may have left is put back here, total_move_count_ and the death
  // counters included.
  loop_ = Loop{};
  move_start_ = move_goal_ = {0, 0};
  move_count_ = move_duration_ = total_move_count_ = 0;
  crown_add_x_ = crown_add_y_ = 0;
  dead_cnt_ = dead_phase_ = fly_cnt_ = 0;
  // GetNextPos steps the index before reading it, so the first hop to the right goes to point 1
  // and the first to the left goes to the last point.
  position_index_ = 0;
  ShowCrown(true);
  SetBodyScale(1);
  IdlePose();
  state_ = State::APPEAR;
  engine::Ref<RingCrownBoss> self(this);
  auto grown = [self] {
    RingCrownBoss* e = self.Get();
    if (e == nullptr) return;
    // Two states are in play: state_ lets update run actions, while state belongs to the enemy
    // object and also records a kill.
    e->state_ = State::CONTROLLABLE;
    // A kill during the scale-in stays a kill: no second death, no entry.
    if (e->state != EnemyObjectState::APPEAR) return;
    e->state = EnemyObjectState::CONTROLABLE;
    e->OnEntry();
  };
  if (engine::SceneObject* node = scale.Get()) {
    // The node starts at nothing and the tween grows it to full size; update does nothing until
    // the tween's completion calls grown.
    node->SetLocalScale({0, 0, 0});
    engine::TweenSystem::Of(world()).Scale(node, {1, 1, 1}, kAppearSeconds).SetLink(node).OnComplete(grown);
  } else {
    // Without a node to scale there is no tween to wait for, so entry happens now; otherwise the
    // boss would stay in APPEAR.
    grown();
  }
}

// A draw that gives null changes nothing, so the loop stays idle and update draws again on the
// next step.
void RingCrownBoss::AfterLot(const MstEnemyAction* action) {
  if (action == nullptr) return;
  loop_.Take(action->actionNo, ActionTable());
  loop_.cnt = 0;
}

void RingCrownBoss::update() {
  switch (state_) {
    case State::INIT:
      initializeCommonMultiPartsEnemy();
      return;
    case State::APPEAR:
      return;
    case State::CONTROLLABLE:
      break;
  }
  // A freshly drawn action gets its first step in this same update, with no idle step in between.
  if (!loop_.Running()) {
    EnemyActionSelector* s = enemy_kind::SelectorOf(*this, action_selector.Get(), warned_no_selector_);
    if (s != nullptr) AfterLot(enemy_kind::DrawAction(*s));
  }
  if (loop_.Running()) updateAction();
  updateFloating();
}

// Rewrites high on each controllable step, so a height set by an action would not last. fly_cnt_
// runs on across actions, which keeps the bobbing continuous. Without a master row the base height
// is 0.
void RingCrownBoss::updateFloating() {
  const MstEnemy* row = MstEnemyRow();
  high = boss_kit::FloatHigh(*this, fuwa_curve, fly_cnt_, fuwa_frame, fuwa_high,
                             row != nullptr ? row->defHigh : 0.0f, warned_no_curve_);
  ++fly_cnt_;
}

void RingCrownBoss::OnDead() {
  DestroyChild();
  CommonMultiPartsEnemy::OnDead();
  boss_kit::FadeMusicOnDeath(world());
}

// One step of the death's shrink; true on the step it ends. It needs dead_cnt_ at 0 on entry,
// which StepDeadShake leaves, and hands it on at 0 to the flight.
bool RingCrownBoss::StepCrownShrink() {
  if (dead_cnt_ == 0) {
    ShowCrown(false);
    Sound(world(), kSoundCrown);
  }
  if (dead_cnt_ < crown_attack_prepare_duration) {
    SetBodyScale(Curve(crown_attack_prepare_curve, "crown_attack_prepare_curve", dead_cnt_,
                       crown_attack_prepare_duration));
    ++dead_cnt_;
    return false;
  }
  // The curve was last read just short of its end (59/60 for 60 steps), so the final scale is set
  // outright.
  SetBodyScale(0);
  Sound(world(), kSoundFlyOff);
  dead_cnt_ = 0;
  return true;
}

// Moves the stun node in a straight line from (0, 0) to the designer's destination. With a
// duration of 0 it is placed there on the first call.
bool RingCrownBoss::StepCrownFlight() {
  if (dead_cnt_ < dead_fly_duration) {
    const float t = Ratio(dead_cnt_, dead_fly_duration);
    boss_kit::PlaceNode(stun_position,
                        {enemy_kind::Lerp(0, dead_dest_x, t), enemy_kind::Lerp(0, dead_dest_y, t), 0});
    ++dead_cnt_;
    return false;
  }
  boss_kit::PlaceNode(stun_position, {dead_dest_x, dead_dest_y, 0});
  dead_cnt_ = 0;
  return true;
}

// The death's opening shake; true on the step it ends (the count back at 0).
bool RingCrownBoss::StepDeadShake() {
  if (boss_kit::DeadShake(*this, dead_cnt_, dead_shake_duration, dead_shake_x)) {
    dead_cnt_ = 0;
    return true;
  }
  ++dead_cnt_;
  return false;
}

// Each helper returns true once, with dead_cnt_ back at 0, and the next stage starts on the
// following step. Only the end of the flight sets END.
void RingCrownBoss::updateDead() {
  switch (dead_phase_) {
    case 0:
      if (StepDeadShake()) dead_phase_ = 1;
      return;
    case 1:
      if (StepCrownShrink()) dead_phase_ = 2;
      return;
    default:
      if (StepCrownFlight()) state = EnemyObjectState::END;
      return;
  }
}

// ---- The ring ----

engine::Vec2 RingCrownBoss::GetNextPos(bool isRight) {
  // Steps the ring index one place and wraps it: with 8 points, right from 7 gives 0 and left from
  // 0 gives 7. The result is in tiles, which is why the empty-ring case divides the position by
  // kTile.
  const int n = static_cast<int>(move_points.size());
  if (n == 0) {
    if (!warned_no_ring_) {
      warned_no_ring_ = true;
      world().log().Warning("'" + object().Path() + "': move_points is empty; the boss hops in place");
    }
    return {x / kTile, y / kTile};
  }
  position_index_ += isRight ? 1 : -1;
  if (position_index_ < 0) position_index_ = n - 1;
  if (position_index_ >= n) position_index_ = 0;
  return move_points[static_cast<std::size_t>(position_index_)];
}

void RingCrownBoss::UpdateMoveParam(bool isRight) {
  const engine::Vec2 p = GetNextPos(isRight);
  move_start_ = {x, y};
  // Fractions of a tile are cut towards zero: 2.7 becomes tile 2, at 100 units, and -2.7 becomes
  // -2, at -100.
  move_goal_ = {std::trunc(p.x) * kTile, std::trunc(p.y) * kTile};
  const float dx = move_goal_.x - move_start_.x, dy = move_goal_.y - move_start_.y;
  // Steps = distance / speed: 150 across and 200 up is 250 units, so speed 2.5 takes 100 steps.
  // Dividing by 0 gives infinity, or NaN when the distance is 0 as well; the test below catches
  // both and also keeps the cast to int in range.
  const float q = std::sqrt(dx * dx + dy * dy) / GetSpeed();
  // A speed of 0 (a master speed 0, a debuff floored at 0) gives no
  // meaningful duration: the hop lands at once.
  if (!std::isfinite(q) || q < 0.0f || q >= kLongestHop) {
    move_duration_ = 0;
    if (!warned_still_ && dx * dx + dy * dy > 0.0f) {
      warned_still_ = true;
      world().log().Warning("'" + object().Path() + "': a hop at speed 0 lands at once");
    }
  } else {
    move_duration_ = static_cast<int>(q);
  }
  // The side clips follow the horizontal direction only, so a hop straight up or down plays
  // neither.
  engine::Animator* sub = anime_controller_sub.Get();
  if (sub == nullptr) return;
  if (move_goal_.x < move_start_.x)
    sub->Play("ToLeft", 0);
  else if (move_goal_.x > move_start_.x)
    sub->Play("ToRight", 0);
}

// Fires at the familiar the running action picked; if it is gone there is neither shot nor sound.
// The angle is measured from the damage position, though the bullet starts at the muzzle.
void RingCrownBoss::ShootToTarget() {
  const BattleTsukaimaObject* target = loop_.target.Get();
  if (target == nullptr) return;
  Sound(world(), kSoundShot);
  const float degree = boss_kit::AimDegree(GetDamagePosition(), target);
  boss_kit::Shoot(*this, AimedBulletID(), boss_kit::MuzzlePoint(*this, shoot_position), 0,
                  {degree, shoot_speed, 0, 0});
}

// The sign of moveDistance gives the direction and its size the number of hops. Phase 0 sets up,
// odd phases hop and even ones rest: -3 hops left in phases 1, 3 and 5 and finishes after the rest
// in phase 6. A 0 still makes one hop, to the left.
void RingCrownBoss::updateMove(int moveDistance) {
  const bool right = moveDistance > 0;
  const int phase = loop_.phase;
  if (phase == 0) {
    move_count_ = 0;
    loop_.target = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
    UpdateMoveParam(right);
    loop_.ProgressPhase();
    return;
  }
  if (phase % 2 == 1) {
    if (loop_.cnt == 0) Sound(world(), kSoundHop);
    if (loop_.cnt < move_duration_) {
      const float t = Curve(move_curve, "move_curve", loop_.cnt, move_duration_);
      const engine::Vec2 p = Lerp2(move_start_, move_goal_, t);
      x = p.x;
      y = p.y;
      ++loop_.cnt;
      return;
    }
    // Lands exactly on the goal, since the curve was last read before its end. A duration of 0
    // comes straight here.
    x = move_goal_.x;
    y = move_goal_.y;
    ++move_count_;
    // This total runs on across actions, unlike move_count_. With an interval of 3 and actions of
    // two hops, the first shot falls on the first hop of the second action.
    ++total_move_count_;
    if (boss_kit::Mod(total_move_count_, move_shoot_interval) == 0) ShootToTarget();
    loop_.ProgressPhase();
    return;
  }
  if (!loop_.Wait(move_wait)) return;
  if (move_count_ >= std::abs(moveDistance)) {
    ResetPhase();
    return;
  }
  UpdateMoveParam(right);
  loop_.ProgressPhase();
}

// Picks one familiar at the start and aims the whole burst at it. A duration of 0 fires nothing
// and goes on to the closing wait.
void RingCrownBoss::updateShoot(int duration, int interval, int after_wait) {
  if (loop_.phase == 0) {
    if (loop_.cnt == 0)
      loop_.target = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
    if (loop_.cnt < duration) {
      if (loop_.Every(interval)) ShootToTarget();
      ++loop_.cnt;
      return;
    }
    loop_.ProgressPhase();
    return;
  }
  if (loop_.Wait(after_wait)) ResetPhase();
}

// ---- Decoys ----

const std::vector<engine::Vec2>& RingCrownBoss::GetDummyPositions() {
  // Draws distinct ring places: the first is the boss's own, the rest are for decoys. The returned
  // vector is a member that the next call overwrites, and it is empty when the draw fails.
  dummy_positions_.clear();
  dummy_indices_.clear();
  const int n = static_cast<int>(move_points.size());
  if (n == 0) return dummy_positions_;
  engine::Random& random = world().random();
  dummy_indices_.push_back(random.Range(0, n));
  // At least one decoy is asked for, even with a length of 0. A length of 2 with 1 added in a
  // pinch makes 3 decoys, so 4 different points are needed.
  const int decoys = std::max(1, dummy_length + (boss_kit::InPinch(*this) ? dummy_add_pinch : 0));
  int draws = 0;
  for (int d = 0; d < decoys; ++d) {
    bool placed = false;
    while (!placed) {
      // The limit covers all the decoys together and counts repeats. Without it, a ring of 3
      // points asked for 3 decoys would loop forever. Giving up leaves position_index_ as it was.
      if (draws >= kDummyDraws) {
        dummy_indices_.clear();
        return dummy_positions_;
      }
      const int r = random.Range(0, n);
      ++draws;
      if (std::find(dummy_indices_.begin(), dummy_indices_.end(), r) != dummy_indices_.end()) continue;
      dummy_indices_.push_back(r);
      placed = true;
    }
  }
  for (int i : dummy_indices_) dummy_positions_.push_back(move_points[static_cast<std::size_t>(i)]);
  // The boss will stand on this point, so its next hop must carry on from here.
  position_index_ = dummy_indices_.front();
  return dummy_positions_;
}

void RingCrownBoss::CreateDummy(const std::vector<engine::Vec2>& positions) {
  IdlePose();
  if (positions.empty()) return;
  // Entry 0 is the boss's new place, so the summoning loop below starts at 1.
  x = positions.front().x * kTile;
  y = positions.front().y * kTile;
  PlaceGround();
  engine::Ref<RingCrownBoss> self(this);
  for (std::size_t i = 1; i < positions.size(); ++i)
    boss_kit::Summon<CommonMultiPartsEnemyDummyFennel>(
        *this, dummy_id, static_cast<int>(positions[i].x), static_cast<int>(positions[i].y),
        [self](CommonMultiPartsEnemyDummyFennel& decoy) { decoy.SetParent(self.Get()); });
  Sound(world(), boss_kit::kSoundVanish);
  // The boss's place gets a puff just like those of the decoys.
  for (const engine::Vec2& p : positions)
    boss_kit::Fire(*this, boss_kit::kVanishPuff, {p.x * kTile, p.y * kTile, 0});
}

// Shrinks away, waits hidden, takes a new place among decoys, grows back, shoots, then rests.
// SetMuteki(true) from the first step must be undone on both ways out: after growing back, and
// when no places were found.
void RingCrownBoss::updateDummyCreate() {
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt == 0) {
        loop_.target = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
        Sound(world(), boss_kit::kSoundVanish);
        boss_kit::Fire(*this, boss_kit::kVanishPuff, {x, y, 0});
        SetMuteki(true);
      }
      // Set before the count is tested, so the scale for the last count, kVanishSteps itself, is
      // applied too.
      SetScale(boss_kit::VanishScale(loop_.cnt));
      if (loop_.cnt < boss_kit::kVanishSteps) {
        ++loop_.cnt;
        return;
      }
      loop_.ProgressPhase();
      return;
    case 1: {
      if (!loop_.Wait(dummy_create_first_wait)) return;
      const std::vector<engine::Vec2>& positions = GetDummyPositions();
      if (positions.empty()) {
        // A ring too small for the decoys: the boss comes back at once
        // rather than staying hidden and unhittable.
        world().log().Warning("'" + object().Path() + "': no room on the ring for " +
                              std::to_string(dummy_length) + " decoys; the boss re-appears");
        SetScale(1);
        SetMuteki(false);
        ResetPhase();
        return;
      }
      CreateDummy(positions);
      loop_.ProgressPhase();
      return;
    }
    case 2:
      SetScale(boss_kit::AppearScale(loop_.cnt));
      if (loop_.cnt < boss_kit::kVanishSteps) {
        ++loop_.cnt;
        return;
      }
      SetMuteki(false);
      loop_.ProgressPhase();
      return;
    case 3:
      // vanish_duration times the shooting stage here, with the boss back in view. Shots are held
      // until dummy_shoot_wait, so a wait as long as the stage means none.
      if (loop_.cnt < vanish_duration) {
        if (loop_.cnt >= dummy_shoot_wait && loop_.Every(dummy_shoot_interval)) ShootToTarget();
        ++loop_.cnt;
        return;
      }
      loop_.ProgressPhase();
      return;
    default:
      if (loop_.Wait(dummy_after)) ResetPhase();
      return;
  }
}

// ---- The crown ----

void RingCrownBoss::updateCrownAttack(bool isPoison) {
  // Shrinks the body to leave the rolling crown, bounces it round the bounds, glides back to the
  // start and grows the body again. The boss keeps its ring place, so position_index_ stays
  // untouched.
  switch (loop_.phase) {
    case 0:
      if (loop_.cnt == 0) {
        ShowCrown(false);
        SetMuteki(true);
        Sound(world(), kSoundCrown);
      }
      if (loop_.cnt < crown_attack_prepare_duration) {
        const float s = Curve(crown_attack_prepare_curve, "crown_attack_prepare_curve", loop_.cnt,
                              crown_attack_prepare_duration);
        SetBodyScale(s);
        ++loop_.cnt;
        return;
      }
      loop_.ProgressPhase();
      SetBodyScale(0);
      {
        // Eight headings, 22.5 to 337.5 degrees in steps of 45. None lies along an axis, so the
        // crown moves both across and up or down. Heading 0 at speed 4 adds about (3.70, 1.53) a
        // step. The speed is read once, so a pinch during the flight doesn't change it.
        const int k = world().random().Range(0, 8);
        const float a = (45.0f * static_cast<float>(k) + 22.5f) * kRadians;
        const float s = GetSpeed();
        crown_add_x_ = s * std::cos(a);
        crown_add_y_ = s * std::sin(a);
      }
      // Kept untouched through the flight, as phase 2 returns to this point.
      move_start_ = {x, y};
      return;
    case 1: {
      if (loop_.cnt >= crown_attack_duration) {
        move_goal_ = {x, y};
        loop_.ProgressPhase();
        return;
      }
      const engine::Vec3 muzzle = boss_kit::MuzzlePoint(*this, crown_attack_pos);
      if (isPoison && loop_.Every(CrownPoisonInterval()))
        boss_kit::Fire(*this, CrownPoisonBulletID(), muzzle);
      if (loop_.Every(crown_attack_sound_interval)) Sound(world(), kSoundRolling);
      x += crown_add_x_;
      y += crown_add_y_;
      // At a bound the position is clamped and that axis reversed. With the right bound at 200,
      // 198 + 3.7 is set back to 200 and the next step goes to 196.3. Without the clamp the crown
      // could still be outside after turning and flip again.
      if (x <= crown_attack_l) {
        x = crown_attack_l;
        crown_add_x_ = -crown_add_x_;
      }
      if (x >= crown_attack_r) {
        x = crown_attack_r;
        crown_add_x_ = -crown_add_x_;
      }
      if (y <= crown_attack_b) {
        y = crown_attack_b;
        crown_add_y_ = -crown_add_y_;
      }
      if (y >= crown_attack_t) {
        y = crown_attack_t;
        crown_add_y_ = -crown_add_y_;
      }
      if (loop_.Every(crown_attack_interval))
        boss_kit::Fire(*this, CrownBulletID(), boss_kit::MuzzlePoint(*this, crown_attack_pos));
      ++loop_.cnt;
      return;
    }
    case 2:
      if (loop_.cnt < crown_attack_back_duration) {
        if (loop_.Every(crown_attack_sound_interval)) Sound(world(), kSoundRolling);
        // Runs from goal to start on purpose: move_goal_ holds where the flight ended, move_start_
        // where it began.
        const engine::Vec2 p = Lerp2(move_goal_, move_start_, Ratio(loop_.cnt, crown_attack_back_duration));
        x = p.x;
        y = p.y;
        ++loop_.cnt;
        return;
      }
      x = move_start_.x;
      y = move_start_.y;
      loop_.ProgressPhase();
      return;
    case 3:
      // The crown is worn and the boss can be hit from the first step of growing back, not only at
      // full size.
      if (loop_.cnt == 0) {
        ShowCrown(true);
        SetMuteki(false);
      }
      if (loop_.cnt < crown_attack_prepare_duration) {
        // The same curve as the shrink, turned over: where shrinking read a scale of 0.75, growing
        // gives 0.25.
        SetBodyScale(1.0f - Curve(crown_attack_prepare_curve, "crown_attack_prepare_curve", loop_.cnt,
                                  crown_attack_prepare_duration));
        ++loop_.cnt;
        return;
      }
      SetBodyScale(1);
      loop_.ProgressPhase();
      return;
    default:
      if (loop_.Wait(crown_attack_after_wait)) ResetPhase();
      return;
  }
}

}  // namespace game
