#pragma once
#include <functional>
#include <initializer_list>
#include <span>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/data/MstTypes.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/CommonMultiPartsEnemy.h"
#include "game/enemies/EnemyActionLoop.h"
#include "game/enemies/EnemyActionSelector.h"
#include "game/enemies/EnemyKindSupport.h"
#include "game/enemies/EnemyObject.h"

namespace engine {
class World;
}

namespace game {

class BattleCharObject;
class BulletObject;
class EnemyObject;

// What every area boss shares, by composition: each boss holds an
// EnemyActionLoop of its own ActionState (the running action, its phase,
// the steps counted in it, the target) and calls these routines for its
// shots, children, floating, vanishing, entry talk and death shake. The
// tests of a wait or an interval read the count before it is raised.
namespace boss_kit {

using enemy_kind::Mod;
using enemy_kind::Ratio;

// An integer division where a division by 0 gives 0.
inline int Div(int a, int b) { return b == 0 ? 0 : a / b; }

// The degrees from a point toward a target's GetPosition: atan2 × 57.29578,
// 0 along +x, counter-clockwise; 0 for no target.
float AimDegree(const engine::Vec3& from, const BattleCharObject* target);

// The boss's GetDamagePosition plus the local position of a muzzle node
// (its shooting point); the damage position alone without the node.
engine::Vec3 MuzzlePoint(const EnemyObject& boss, const engine::Ref<engine::SceneObject>& muzzle);
// A node's local position, zero without the node.
engine::Vec3 LocalOf(const engine::Ref<engine::SceneObject>& node);
// Sets a node's local position; nothing without the node.
void PlaceNode(const engine::Ref<engine::SceneObject>& node, const engine::Vec3& p);
// Shows or hides a node; nothing without the node.
void ShowNode(const engine::Ref<engine::SceneObject>& node, bool shown);

// The set-up a shot's callback gives a moving bullet: first degree and
// speed always, the speed factor per step when positive and the turn per
// step when not 0. Four floats: the callback keeps them in its own storage.
struct ShotSetUp {
  float degree = 0;
  float speed = 0;
  float multiple_speed = 0;
  float add_rotate = 0;
};
// Fires attack_id at (x, y, high) with the boss as author, no parent and no
// forced id. The set-up is applied in the callback only to a CommonBullet;
// a null bullet or another kind is left alone.
void Shoot(EnemyObject& boss, int attack_id, const engine::Vec3& at, float high, const ShotSetUp& setup);
// A bullet that moves as its attack row says (no set-up).
void Fire(EnemyObject& boss, int attack_id, const engine::Vec3& at, float high = 0);

// How a landed stone breaks: the sound, then first_num bullets first_id and
// second_num bullets second_id, at the landing point, or (radius > 0) each
// at (centre_x + U(-radius, radius), centre_y + U(-radius, radius)), x
// drawn first; and a shake of the field when shake_size is positive.
struct StoneBreak {
  int sound = 1149;
  int first_id = 0;
  int first_num = 0;
  int second_id = 0;
  int second_num = 0;
  float radius = 0;
  float centre_x = 0;
  float centre_y = 0;
  float shake_size = 0;
  int shake_duration = 0;
};
// Breaks a stone at (x, y) as brk says. The author is the boss while it
// lives; a stone landing after its boss has gone still breaks, with no
// author.
void BreakStone(engine::World& world, EnemyObject* author, float x, float y, const StoneBreak& brk);
// Drops a falling stone (a WaitAndFallBullet) of attack_id at (x, y, high):
// its picture turned by rotation degrees, hanging wait steps, and breaking
// on landing as brk says. The landing callback holds only a weak handle to
// the boss. A stone not created, or one of another bullet kind, is skipped.
void DropStone(EnemyObject& boss, int attack_id, float x, float y, float high, float rotation, int wait,
               const StoneBreak& brk);

// Makes a child enemy through the enemy registry at a tile with the boss's
// three levels and no boss type; once made (after the end of the frame),
// setup runs with the child's own component of type Child. A child not made,
// or one without that component, is skipped.
template <class Child, class SetUp>
void Summon(EnemyObject& boss, int enemy_id, int tile_x, int tile_y, SetUp setup);
// Children that place themselves are made far outside the field.
inline constexpr int kSummonTile = 100;

// Opens a spawn portal at a tile (× 50) that brings `create_length` enemies
// of enemy_id with the boss's three levels, `interval_steps` apart (the
// row's interval is steps / 60 seconds), the first `delay` steps away. Null
// (logged) when no portal opens.
BattleMagicCircle* OpenPortal(EnemyObject& boss, BattleMagicCircleFactory::CircleType type, int delay,
                              int enemy_id, BossType bosstype, int create_length, int interval_steps,
                              int tile_x, int tile_y);

// Closes every open spawn portal of the battle, then kills every living
// enemy of each id, in order.
void DestroyChild(engine::World& world, std::span<const int> child_ids);
inline void DestroyChild(engine::World& world, std::initializer_list<int> child_ids) {
  DestroyChild(world, std::span<const int>(child_ids.begin(), child_ids.size()));
}

// The floating height: curve(fly_cnt / fuwa_frame) × fuwa_high + def_high.
// The curve is read beyond 1; its template gives it a repeating wrap.
float FloatHigh(const engine::Component& owner, const engine::Curve& curve, int fly_cnt, int fuwa_frame,
                float fuwa_high, float def_high, bool& warned);

// Whether the boss is in pinch: HP below half its maximum (integer division).
bool InPinch(const BattleCharObject& boss);

// The scale of a vanish on count c of its 30 steps: Lerp(1, 0, c / 30),
// exactly 0 from 30 on; the re-appearance is its mirror, exactly 1 at 30.
inline constexpr int kVanishSteps = 30;
inline constexpr int kVanishPuff = 120301;
inline constexpr int kSoundVanish = 1161;
float VanishScale(int c);
float AppearScale(int c);

// The entry talk: the BeforeBattle talk of the boss's enemy id; when it
// ends, the boss (if it still lives) plays its changeBGM looped on the BGM
// channel, unless that is 0.
void EntryTalk(EnemyObject& boss);

// The music at the boss's death: the BGM fades by 0.02 a frame and stops.
void FadeMusicOnDeath(engine::World& world);
inline constexpr float kDeathFade = -0.02f;

// One step of the death shake on count dead_cnt: before `duration` the stun
// node's local x is a new random value in [-amp, amp] (y 0) and the result
// is false; at `duration` the node goes back to zero, music 13 plays looped
// on the BGM channel, the AfterBattle talk of the boss's id starts, and the
// result is true (the death's next phase).
bool DeadShake(EnemyObject& boss, int dead_cnt, int duration, float amp);
// The end of a death shake alone: music 13 looped on the BGM channel and
// the AfterBattle talk of the boss's id.
void VictoryMusicAndTalk(EnemyObject& boss);
inline constexpr int kDeathMusic = 13;

// ---- Stages of a multi-part boss ----

// One step of a boss's entrance, ahead of its actions: on the first step
// (INIT) its set-up, while it appears its own `appear` step. True once the
// boss is controllable: the caller then runs its action's step.
template <class Boss>
bool EntranceDone(Boss& boss, void (Boss::*appear)());

// Starts the boss's lottery (nothing without one): Init, then the custom
// value (and the second one, when given) read from the boss by its getter
// through a weak handle, 0 once the boss is gone.
template <class Boss>
void StartLottery(EnemyActionSelector* selector, Boss& boss, int (Boss::*custom)() const,
                  int (Boss::*custom2)() const = nullptr);

// The end of an entrance: the boss becomes controllable (`stage` is its
// CommonMultiPartsEnemy state), its life state CONTROLABLE only while it
// still appears (a kill during the entrance stays a kill), and its entry
// talk starts.
void BeginFight(EnemyObject& boss, CommonMultiPartsEnemy::State& stage);

// The height of the boss above its ground: `high` and the height node.
void SetHigh(EnemyObject& boss, float h);

// A curve at count / steps (0 for 0 steps) through the owner's warning
// flag for a missing curve.
float CurveAt(const engine::Component& owner, const engine::Curve& curve, const char* name, int count,
              int steps, bool& warned);

// A designer's step interval, read as 1 when it is 0 or less (a count
// divided by it would never reach its end), warned once through the flag.
int IntervalAtLeastOne(const engine::Component& owner, int interval, const char* name, bool& warned);

// The end of a step of a counted phase: when done, the next phase from
// count 0; otherwise the count goes up by one.
inline void NextPhaseOrCount(bool done, int& phase, int& cnt) {
  if (done) {
    ++phase;
    cnt = 0;
  } else {
    ++cnt;
  }
}

// Plays a sound through the battle's one-shot throttle.
void Sound(engine::World& world, int sound_id);
// Shakes the field (magnitude in world units, duration in steps).
void Shake(engine::World& world, float magnitude, int duration, bool horizontal, bool vertical);

// ---- Template ----

void SummonQueue(EnemyObject& boss, int enemy_id, int tile_x, int tile_y,
                 std::function<void(EnemyObject*)> on_made);

template <class Child, class SetUp>
void Summon(EnemyObject& boss, int enemy_id, int tile_x, int tile_y, SetUp setup) {
  SummonQueue(boss, enemy_id, tile_x, tile_y, [setup](EnemyObject* child) {
    if (child == nullptr) return;
    if (Child* c = child->object().template GetComponent<Child>()) setup(*c);
  });
}

template <class Boss>
void StartLottery(EnemyActionSelector* selector, Boss& boss, int (Boss::*custom)() const,
                  int (Boss::*custom2)() const) {
  if (selector == nullptr) return;
  selector->Init();
  const engine::Ref<Boss> self(&boss);
  auto read = [self](int (Boss::*getter)() const) {
    return [self, getter] {
      const Boss* b = self.Get();
      return b != nullptr ? (b->*getter)() : 0;
    };
  };
  selector->SetCustom(read(custom));
  if (custom2 != nullptr) selector->SetCustom2(read(custom2));
}

template <class Boss>
bool EntranceDone(Boss& boss, void (Boss::*appear)()) {
  switch (boss.GetState()) {
    case CommonMultiPartsEnemy::State::INIT:
      boss.initializeCommonMultiPartsEnemy();
      return false;
    case CommonMultiPartsEnemy::State::APPEAR:
      (boss.*appear)();
      return false;
    case CommonMultiPartsEnemy::State::CONTROLLABLE:
      break;
  }
  return true;
}

}  // namespace boss_kit
}  // namespace game
