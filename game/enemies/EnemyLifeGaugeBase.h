#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

namespace game {

class EnemyObject;

// An enemy's HP gauge: a bar whose fill shows the HP at once and a pale
// "damage" bar behind it that keeps the HP before the last hit for a second
// of scaled time and then fades. Both kinds (ZakoLifeGauge, BossLifeGauge)
// are pooled by EnemyLifeGaugeFactory: a gauge is Active while its enemy
// lives, Dead while it shrinks away, None when back in the recycle list.
//
// The enemy tells it of every HP loss (OnDamage), every gain or maximum
// change (OnRecover) and its death or vanishing (OnDead). Only an Active
// gauge acts on them: a death told twice (Dead, then Vanish) recycles the
// gauge once.
class EnemyLifeGaugeBase : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EnemyLifeGaugeBase>& t);
  enum class State : int { None = 0, Active = 1, Dead = 2 };
  // Seconds of scaled time the scale node takes to grow in on Init.
  static constexpr float kShowSeconds = 0.5f;
  // At death: the wait before the shrink, then the shrink, scaled seconds.
  static constexpr float kDeadWaitSeconds = 0.1f;
  static constexpr float kDeadShrinkSeconds = 0.25f;
  // The damage bar stands this long (scaled seconds) before it fades.
  static constexpr double kDamageHoldSeconds = 1.0;
  // Alpha the damage bar loses each rendered frame while it fades (25 frames).
  static constexpr float kDamageFadeStep = 0.04f;

  // ---- Designer fields ----
  bool is_boss = false;                          // which pool of the factory it belongs to
  engine::Ref<engine::Image> life_gauge;         // fill = HP / HPMax
  engine::Ref<engine::Image> life_gauge_damage;  // fill = prevHP / HPMax, fades
  engine::Ref<engine::SceneObject> scale_root;   // grows in and shrinks away (this object when empty)

  // Takes the enemy: Active, shown, bars at its HP, the scale node growing
  // from nothing over 0.5 s; each kind adds its own placing.
  virtual void Init(EnemyObject* enemy) = 0;
  // After an HP gain or a change of the maximum: both bars at the HP, so no
  // damage bar shows.
  virtual void OnRecover();
  // After an HP loss: the damage bar keeps the HP shown before this hit.
  virtual void OnDamage();
  // The enemy died or vanished: Dead; after 0.1 s the scale node shrinks to
  // nothing over 0.25 s, then None, hidden, back into the recycle list.
  // Nothing unless Active.
  virtual void OnDead();
  // Hides (false) or shows (true) the gauge while its enemy hides.
  virtual void SetVisible(bool visible) = 0;

  // A gauge whose enemy is destroyed without a death closes as at a death.
  void Update() override;

  State state() const { return state_; }
  int hp() const { return hp_; }
  int prevHP() const { return prev_hp_; }
  EnemyObject* Enemy() const;
  // The damage bar's fade is running (its hold included).
  bool IsFading() const { return sequence_hp_ != 0; }

 protected:
  // Shared start of Init: the enemy, Active, shown, visible, the grow-in,
  // both bars at its HP.
  void Begin(EnemyObject* enemy);
  // Bar fills from hp and prevHP over the enemy's stored maximum (0 at a
  // maximum of 0), the damage bar opaque again, its fade restarted.
  void updateGauge();
  engine::Routine DamageFade();
  engine::SceneObject* ScaleNode();
  // The end of the death shrink: None, hidden, into the recycle list.
  virtual void FinishDead();

  engine::Ref<EnemyObject> enemy_;
  int hp_ = 0;
  int prev_hp_ = 0;
  State state_ = State::None;
  engine::RoutineId sequence_hp_ = 0;
};

}  // namespace game
