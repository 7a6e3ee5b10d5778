/*
 * Runs a ring boss one step at a time: an action number drawn by the lottery becomes a state
 * through `kActions`, `updateAction` passes each step to that state's method, and the method calls
 * `ResetPhase` when its action is over. The attacks keep their progress in the shared `loop_`
 * (phase, count and target), so only one of them can be under way. The hops, the decoys, the aimed
 * shots and the crown roll come from the base class. A death with `is_reterun` set leaves `loop_`
 * aside and works through `dead_phase_` and `dead_cnt_` instead, until the next boss has been
 * called and this one's crown has flown off.
 */
#include "game/bosses/CommonMultiPartsEnemyFennel.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/familiar/BattleTsukaimaObject.h"
#include "game/battle/map/BattleMapCustomController.h"
#include "game/battle/map/BattleMapCustomController00011205.h"
#include "game/battle/scene/BattleServices.h"
#include "game/bosses/CommonEnemyWeaponOneStop.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/frame/sound/Snd.h"

namespace game {

using Action = CommonMultiPartsEnemyFennel::ActionState;
using boss_kit::Ratio;
using boss_kit::Sound;

namespace {
// World units to a tile: the tile positions in this boss's fields are multiplied by it before they
// are used as x and y.
constexpr float kTile = 50.0f;
constexpr float kRadians = 3.14159265358979f / 180.0f;

// The base class's table holds plain ints, so the state is cast here and cast back in
// `GetActionState`. Action numbers and state values are separate: up to 8 they agree, but action
// 10 is `DummyCreate`, whose state value is 9.
constexpr RingCrownBoss::Loop::Entry E(int action_no, Action state) {
  return {action_no, static_cast<int>(state)};
}

// The lottery's action numbers.
constexpr RingCrownBoss::Loop::Entry kActions[] = {
    E(1, Action::MoveR8),        E(2, Action::MoveL8),        E(3, Action::MoveR4),
    E(4, Action::MoveL4),        E(5, Action::MoveR2),        E(6, Action::MoveL2),
    E(7, Action::MoveR1),        E(8, Action::MoveL1),        E(10, Action::DummyCreate),
    E(11, Action::Shoot),        E(12, Action::DirectAttack), E(13, Action::CreateSpirit),
    E(14, Action::CrownAttack),  E(20, Action::PoisonGas),    E(21, Action::Poltergeist1),
    E(22, Action::Poltergeist2),
};

// Both axes share one t, so the path is a straight line even when a curve shapes the timing.
engine::Vec2 Lerp2(engine::Vec2 a, engine::Vec2 b, float t) {
  return {enemy_kind::Lerp(a.x, b.x, t), enemy_kind::Lerp(a.y, b.y, t)};
}
}  // namespace

void CommonMultiPartsEnemyFennel::Describe(engine::TypeBuilder<CommonMultiPartsEnemyFennel>& t) {
  using T = CommonMultiPartsEnemyFennel;
  using Node = engine::Ref<engine::SceneObject>;
  using Clips = engine::Ref<EnemyAnimeController>;
  // Two inherited members are registered under other names: `fennel_body_object` is `body_object`
  // and `anime_controller_fennel` is `anime_controller_boss`. The remaining strings equal their
  // members' names.
  t.Base<RingCrownBoss>()
      .Field<Node>("fennel_body_object", &T::body_object)
      .Field<Clips>("anime_controller_fennel", &T::anime_controller_boss)
      .Field("is_reterun", &T::is_reterun)
      .Field("second_boss_id", &T::second_boss_id)
      .Field("wait_next_boss", &T::wait_next_boss)
      .Field("next_boss_position", &T::next_boss_position)
      .Field("next_boss_avoid_position", &T::next_boss_avoid_position)
      .Field("annis_appear_wait", &T::annis_appear_wait)
      .Field("annis_avoid_frame", &T::annis_avoid_frame)
      .Field("shoot_duration", &T::shoot_duration)
      .Field("shoot_interval", &T::shoot_interval)
      .Field("shoot_after_wait", &T::shoot_after_wait)
      .Field("direct_attack_duration", &T::direct_attack_duration)
      .Field("direct_attack_back_duration", &T::direct_attack_back_duration)
      .Field("direct_attack_after", &T::direct_attack_after)
      .Field("create_spirit_before_wait", &T::create_spirit_before_wait)
      .Field("create_spirit_after_wait", &T::create_spirit_after_wait)
      .Field("create_spirit_max", &T::create_spirit_max)
      .Field("create_spirit_positions", &T::create_spirit_positions)
      .Field("create_spirit_length", &T::create_spirit_length)
      .Field("create_spirit_interval", &T::create_spirit_interval)
      .Field("poison_gas_duration", &T::poison_gas_duration)
      .Field("poison_gas_interval", &T::poison_gas_interval)
      .Field("poison_gas_wait", &T::poison_gas_wait)
      .Field("poison_gas_first_speed", &T::poison_gas_first_speed)
      .Field("poison_gas_multiple_speed", &T::poison_gas_multiple_speed)
      .Field("polter_geist1_weapon_length", &T::polter_geist1_weapon_length)
      .Field("polter_geist1_interval", &T::polter_geist1_interval)
      .Field("polter_geist1_distance", &T::polter_geist1_distance)
      .Field("polter_geist1_wait", &T::polter_geist1_wait)
      .Field("polter_geist1_first_speed", &T::polter_geist1_first_speed)
      .Field("polter_geist1_after_wait", &T::polter_geist1_after_wait)
      .Field("polter_geist2_weapon_length", &T::polter_geist2_weapon_length)
      .Field("polter_geist2_interval", &T::polter_geist2_interval)
      .Field("polter_geist2_distance", &T::polter_geist2_distance)
      .Field("polter_geist2_radius", &T::polter_geist2_radius)
      .Field("polter_geist2_wait", &T::polter_geist2_wait)
      .Field("polter_geist2_first_speed", &T::polter_geist2_first_speed)
      .Field("polter_geist2_after_wait", &T::polter_geist2_after_wait);
}

// The span points at a table with static storage, so it stays valid however long the caller keeps
// it.
std::span<const RingCrownBoss::Loop::Entry> CommonMultiPartsEnemyFennel::ActionTable() const {
  return kActions;
}

int CommonMultiPartsEnemyFennel::GetMovePos() const {
  switch (PositionIndex()) {
    case PositionIndex_BR:
    case PositionIndex_B:
    case PositionIndex_BL:
      return 1;
    case PositionIndex_L:
      return 2;
    case PositionIndex_R:
      return 3;
    default:
      return 0;
  }
}

void CommonMultiPartsEnemyFennel::initializeCommonMultiPartsEnemy() {
  RingCrownBoss::initializeCommonMultiPartsEnemy();
  // Nothing else lowers this count, so only a new initialization gives back the full
  // `create_spirit_max` castings.
  create_spirit_count_ = 0;
}

void CommonMultiPartsEnemyFennel::OnEntry() { boss_kit::EntryTalk(*this); }

void CommonMultiPartsEnemyFennel::DestroyChild() {
  // 100123 to 100125 are the weapons `CreateWeapon` can summon. A change to `kFirstWeapon` or
  // `kWeaponKinds` has to be repeated here, or some weapons would outlast the clean-up.
  boss_kit::DestroyChild(world(), {kSpirit, 100122, 100123, 100124, 100125, kCrystal});
}

// A stun ends the attacks made from a standing place, and a new action can follow them. Actions
// that carry the body about keep their phase: a dive dropped halfway would leave the boss between
// `move_start_` and `move_goal_`, since only its own way back returns it.
void CommonMultiPartsEnemyFennel::OnStun() {
  switch (GetActionState()) {
    case Action::Shoot:
    case Action::CreateSpirit:
    case Action::PoisonGas:
    case Action::Poltergeist1:
    case Action::Poltergeist2:
      IdlePose();
      ResetPhase();
      break;
    default:
      break;  // the moves, the decoys, the dive and the crown resume after the stun
  }
  // Runs for resumed actions too, so spirits and weapons already on the field go at any stun,
  // whichever action made them.
  DestroyChild();
  RingCrownBoss::OnStun();
}

// The left-hand moves pass the same distance negated, so one method serves both directions.
void CommonMultiPartsEnemyFennel::updateAction() {
  switch (GetActionState()) {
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
    case Action::Shoot:
      updateShoot(shoot_duration, shoot_interval, shoot_after_wait);
      break;
    case Action::DirectAttack:
      updateDirectAttack();
      break;
    case Action::CreateSpirit:
      updateCreateSpirit();
      break;
    case Action::CrownAttack:
      updateCrownAttack(false);
      break;
    case Action::PoisonGas:
      updatePoisonGas();
      break;
    case Action::Poltergeist1:
      updatePolterGeist1();
      break;
    case Action::Poltergeist2:
      updatePolterGeist2();
      break;
    // `kActions` holds neither state, so no drawn number leads here. Ending at once keeps the boss
    // from staying in a state that has no step of its own.
    case Action::FakeDeath:
    case Action::None:
      ResetPhase();
      break;
  }
}

// ---- Attacks ----

void CommonMultiPartsEnemyFennel::updateDirectAttack() {
  // Phase 0 picks a familiar and fixes both ends of the dive, phase 1 flies out, phase 2 flies
  // back and the last one rests. The familiar's tile is read once, so one that moves away
  // afterwards is not followed.
  switch (loop_.phase) {
    case 0: {
      BattleTsukaimaObject* target = BattleServices::RandomFamiliar(world());
      loop_.target = engine::Ref<BattleTsukaimaObject>(target);
      // With no familiar on the field the action ends before any sound or clip has started.
      if (target == nullptr) {
        ResetPhase();
        return;
      }
      move_start_ = {x, y};
      // Tile to world units: tile (3, -2) gives the goal (150, -100).
      move_goal_ = {static_cast<float>(target->tileX) * kTile, static_cast<float>(target->tileY) * kTile};
      if (engine::Animator* sub = anime_controller_sub.Get()) {
        // A dive straight up or down, with equal x, plays neither clip.
        if (move_start_.x > move_goal_.x)
          sub->Play("ToLeft", 0);
        else if (move_start_.x < move_goal_.x)
          sub->Play("ToRight", 0);
      }
      Sound(world(), kSoundHop);
      loop_.ProgressPhase();
      return;
    }
    case 1:
      // With a duration of 15, count 0 still stands at the start and count 5 is a third of the
      // way. A duration of 0 skips the flight and lands on the first step.
      if (loop_.cnt < direct_attack_duration) {
        const engine::Vec2 p = Lerp2(move_start_, move_goal_, Ratio(loop_.cnt, direct_attack_duration));
        x = p.x;
        y = p.y;
        ++loop_.cnt;
        return;
      }
      // The interpolation stops one count short of the goal, so the exact point is set here before
      // the bullet is fired from it.
      x = move_goal_.x;
      y = move_goal_.y;
      boss_kit::Fire(*this, kDiveBullet, {x, y, 0});
      loop_.ProgressPhase();
      return;
    case 2:
      if (loop_.cnt < direct_attack_back_duration) {
        const engine::Vec2 p = Lerp2(move_goal_, move_start_, Ratio(loop_.cnt, direct_attack_back_duration));
        x = p.x;
        y = p.y;
        ++loop_.cnt;
        return;
      }
      // Puts the boss back exactly where it dived from, so repeated dives add no drift.
      x = move_start_.x;
      y = move_start_.y;
      loop_.ProgressPhase();
      return;
    default:
      if (loop_.Wait(direct_attack_after)) ResetPhase();
      return;
  }
}

// `create_spirit_max` limits castings, not living spirits: defeated spirits free no place, and
// after the last casting the action ends as soon as it is drawn.
void CommonMultiPartsEnemyFennel::updateCreateSpirit() {
  if (loop_.phase == 0) {
    if (create_spirit_count_ >= create_spirit_max) {
      ResetPhase();
      return;
    }
    if (loop_.Wait(create_spirit_before_wait)) loop_.ProgressPhase();
    return;
  }
  // True on the first step of phase 1 only, because the wait below moves the count on. The portals
  // therefore open once for each casting.
  if (loop_.cnt == 0) {
    Sound(world(), boss_kit::kSoundVanish);
    for (const engine::Vec2& p : create_spirit_positions) {
      // The portal takes whole tiles while the puff takes world units: tile (2, -1) is passed as
      // it is to the portal and as (100, -50) to the puff. A fraction of a tile is cut off for the
      // portal only.
      boss_kit::OpenPortal(*this, BattleMagicCircleFactory::CircleType::Normal, 0, kSpirit, BossType::None,
                           create_spirit_length, create_spirit_interval, static_cast<int>(p.x),
                           static_cast<int>(p.y));
      boss_kit::Fire(*this, boss_kit::kVanishPuff, {p.x * kTile, p.y * kTile, 0});
    }
    ++create_spirit_count_;
  }
  if (loop_.Wait(create_spirit_after_wait)) ResetPhase();
}

void CommonMultiPartsEnemyFennel::updatePoisonGas() {
  if (loop_.phase == 0) {
    if (loop_.cnt == 0) Sound(world(), kSoundGas);
    // The shot comes before the duration test, so the closing step can still fire. With the
    // default interval 10 and duration 60 the gas leaves at counts 0, 10 and so on up to 60, seven
    // times.
    if (loop_.Every(poison_gas_interval))
      boss_kit::Shoot(*this, kPoisonGas, boss_kit::MuzzlePoint(*this, shoot_position), 0,
                      {270, poison_gas_first_speed, poison_gas_multiple_speed, 0});
    if (loop_.cnt >= poison_gas_duration)
      loop_.ProgressPhase();
    else
      ++loop_.cnt;
    return;
  }
  if (loop_.Wait(poison_gas_wait)) ResetPhase();
}

void CommonMultiPartsEnemyFennel::CreateWeapon(engine::Vec2 start, int stop_frame, float first_speed) {
  // Drawn before the target check, so a call without a target still uses up one random number.
  // Swapping the two would shift the later draws.
  const int kind = world().random().Range(0, kWeaponKinds);
  // Without a familiar to aim at no weapon comes.
  const BattleTsukaimaObject* target = loop_.target.Get();
  if (target == nullptr) return;
  // The angle is fixed when the weapon is made, although the weapon is also given a stop time.
  // Each weapon of a volley aims anew at the one familiar chosen at the volley's start.
  const float degree = boss_kit::AimDegree({start.x, start.y, 0}, target);
  // The callback captures copies of its values, so it relies neither on this call's locals nor on
  // the familiar still being there.
  boss_kit::Summon<CommonEnemyWeaponOneStop>(
      *this, kFirstWeapon + kind, boss_kit::kSummonTile, boss_kit::kSummonTile,
      [start, stop_frame, degree, first_speed](CommonEnemyWeaponOneStop& weapon) {
        weapon.SetPosition(start.x, start.y);
        weapon.SetStopFrame(stop_frame);
        weapon.SetDegree(degree);
        weapon.SetFirstSpeed(first_speed);
      });
}

// Places one weapon per interval around the point (0, 0), not around the boss. By default there
// are 12 weapons, 15 steps apart, so the placing lasts 180 steps.
void CommonMultiPartsEnemyFennel::updatePolterGeist1() {
  if (loop_.phase == 0) {
    if (loop_.cnt == 0)
      loop_.target = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
    const int n = polter_geist1_weapon_length;
    if (loop_.cnt >= polter_geist1_interval * n) {
      loop_.ProgressPhase();
      return;
    }
    if (loop_.Every(polter_geist1_interval) && n > 0) {
      const int k = boss_kit::Div(loop_.cnt, polter_geist1_interval);
      // Weapon 2 of 12 sits at 2 * 30 = 60 degrees, which at distance 400 is about (200, 346).
      const float a = static_cast<float>(k) * (360.0f / static_cast<float>(n)) * kRadians;
      const engine::Vec2 start{polter_geist1_distance * std::cos(a), polter_geist1_distance * std::sin(a)};
      // Later weapons get shorter stops so that all the stops run out together. By default weapon
      // 0 is made at step 0 with 300 and weapon 2 at step 30 with 270: both come to step 300.
      CreateWeapon(start, polter_geist1_wait + polter_geist1_interval * (n - k), polter_geist1_first_speed);
    }
    ++loop_.cnt;
    return;
  }
  if (loop_.Wait(polter_geist1_after_wait)) ResetPhase();
}

void CommonMultiPartsEnemyFennel::updatePolterGeist2() {
  if (loop_.phase == 0) {
    if (loop_.cnt == 0)
      loop_.target = engine::Ref<BattleTsukaimaObject>(BattleServices::RandomFamiliar(world()));
    if (loop_.cnt >= polter_geist2_interval * polter_geist2_weapon_length) {
      loop_.ProgressPhase();
      return;
    }
    if (loop_.Every(polter_geist2_interval)) {
      // The stream starts on the side of the boss nearer the middle: from x = -200 it starts at
      // -40, from x = 200 at 40. An x of exactly 0 counts as the right-hand side.
      const float sx = x < 0 ? x + polter_geist2_distance : x - polter_geist2_distance;
      const float sy = y + world().random().Range(-polter_geist2_radius, polter_geist2_radius);
      // Unlike the circle, every weapon here gets the same stop, so they set off one after another
      // in the order they were made.
      CreateWeapon({sx, sy}, polter_geist2_wait, polter_geist2_first_speed);
    }
    ++loop_.cnt;
    return;
  }
  if (loop_.Wait(polter_geist2_after_wait)) ResetPhase();
}

// ---- Death ----

void CommonMultiPartsEnemyFennel::updateDead() {
  if (!is_reterun) {
    RingCrownBoss::updateDead();
    return;
  }
  updateHandOver();
}

// The phases run in order: shake, snow, step aside, portal and talk, crown shrink, crown flight. A
// phase's opening work hangs on `dead_cnt_` being 0, so the counter has to be cleared together
// with the phase change.
void CommonMultiPartsEnemyFennel::updateHandOver() {
  switch (dead_phase_) {
    case 0:
      if (StepDeadShake()) dead_phase_ = 1;
      return;
    case 1:
      if (dead_cnt_ == 0) {
        // On a map without this controller the snow is skipped, but the sound and the wait still
        // run, so the timing stays the same.
        if (auto* snow = BattleMapCustomController::Find<BattleMapCustomController00011205>(world()))
          snow->SnowActive();
        Sound(world(), kSoundSnow);
      }
      if (dead_cnt_ >= annis_appear_wait) {
        dead_phase_ = 2;
        dead_cnt_ = 0;
        return;
      }
      ++dead_cnt_;
      return;
    case 2:
      if (dead_cnt_ == 0) {
        Sound(world(), kSoundHop);
        move_start_ = {x, y};
        move_goal_ = {next_boss_avoid_position.x * kTile, next_boss_avoid_position.y * kTile};
      }
      if (dead_cnt_ < annis_avoid_frame) {
        const engine::Vec2 p =
            Lerp2(move_start_, move_goal_, Curve(move_curve, "move_curve", dead_cnt_, annis_avoid_frame));
        x = p.x;
        y = p.y;
        // Called after each change of x and y in this phase, the final snap included, so the
        // ground placing never lags behind the body.
        PlaceGround();
        ++dead_cnt_;
        return;
      }
      x = move_goal_.x;
      y = move_goal_.y;
      PlaceGround();
      dead_phase_ = 3;
      dead_cnt_ = 0;
      return;
    case 3:
      if (dead_cnt_ == 0) {
        Snd::Stop(world(), Snd::CH::BGM);
        boss_kit::OpenPortal(*this, BattleMagicCircleFactory::CircleType::None, 0, second_boss_id,
                             BossType::NoWarning, 1, 60, static_cast<int>(next_boss_position.x),
                             static_cast<int>(next_boss_position.y));
      }
      // An equality, not a lower bound: the count goes on rising while the talk is open, and the
      // talk must not be fired again on each of those steps.
      if (dead_cnt_ == wait_next_boss) {
        // The talk can end after the boss is gone, so the callback holds a reference it can test
        // instead of a bare `this`.
        engine::Ref<CommonMultiPartsEnemyFennel> self(this);
        BattleServices::FireBattleTalk(
            world(), BattleTalkTiming::Custom, mst_id,
            [self] {
              CommonMultiPartsEnemyFennel* e = self.Get();
              if (e == nullptr) return;
              e->dead_cnt_ = 0;
              e->dead_phase_ = 4;
              Snd::Play(e->world(), kHandOverMusic, Snd::CH::BGM, true);
            },
            0);
        // With no talk the callback has run: the next phase starts from 0.
        if (dead_phase_ != 3) return;
      }
      ++dead_cnt_;
      return;
    case 4:
      if (StepCrownShrink()) dead_phase_ = 5;
      return;
    default:
      // Only the end of the crown's flight ends the enemy, so the boss outlives the talk and the
      // crown's shrinking.
      if (StepCrownFlight()) state = EnemyObjectState::END;
      return;
  }
}

}  // namespace game
