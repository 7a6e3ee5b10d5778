#pragma once
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BattlePlayerController;

// One pickup in flight (an experience orb, a jewel, an item box): it bursts
// out of its start point to a hovering point, hovers, then flies to its
// counter and is credited there. Each phase counts fixed steps, and only
// steps on which the battle is CONTROLABLE: a paused or frozen battle holds
// the pickup where it is. From creation to arrival it takes
// appear_frame + 1 + wait_frame + wait_random_frame + 1 + move_frame + 1
// counted steps. The kinds say where it hovers, what it does on the way
// (arc and spin) and what its arrival credits; their factory pools it.
class BattlePickupObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattlePickupObject>& t);
  enum class State : int { None = 0, Appear = 1, Wait = 2, Move = 3, End = 4 };
  // Sorting order per battle unit of local y: lower pickups draw in front.
  static constexpr float kSortingPerY = -20.0f;

  // ---- Designer fields ----
  engine::Ref<engine::SpriteRenderer> sprite;        // the picture
  engine::Ref<engine::SceneObject> global_position;  // the node all phases move (this object when empty)
  engine::Curve appear_curve;                        // easing of the burst over 0..1
  int appear_frame = 0;                              // steps of the burst
  int appear_distance = 0;                           // battle units from the start to the hovering point
  int wait_frame = 0;                                // least steps of hovering
  engine::Curve move_curve;                          // easing of the flight over 0..1
  int move_frame = 0;                                // steps of the flight

  // ---- State ----
  int appear_cnt = 0;
  int wait_cnt = 0;
  int move_cnt = 0;
  int wait_random_frame = 0;  // extra hovering steps drawn at creation
  engine::Vec3 start_pos;
  engine::Vec3 wait_pos;
  engine::Vec3 random_dest_pos;  // kept for the templates; no rule reads it
  engine::Vec3 dest_pos;
  State state = State::None;

  // Between its creation and its arrival.
  bool IsFlying() const { return state == State::Appear || state == State::Wait || state == State::Move; }
  // The ground node's local position.
  engine::Vec3 Position() const;

  // One counted step of the current phase (only while the battle is CONTROLABLE).
  void FixedUpdate() override;
  // The picture's sorting order follows the node's local y every rendered frame.
  void Update() override;

 protected:
  // The start of a flight shared by every kind: counters 0, start and
  // destination kept, Appear, the node at the start; then the kind draws its
  // hovering point and extra wait (DrawWait).
  void Begin(engine::Vec3 start, engine::Vec3 destination);
  // The orbs' hovering point: a ring of appear_distance around the start at
  // a random angle, and 0 to 7 extra steps.
  virtual void DrawWait();
  // The kind's part of a burst step at t = count / appear_frame (0 <= t < 1).
  virtual void StepAppear(float t);
  // The node the pickup flies under once its hovering ends (null: stays put).
  virtual engine::SceneObject* RootMove() const = 0;
  // The arrival: sound, End, back to the pool, off the active list, credit, hidden.
  virtual void Arrive() = 0;

  // curve(t) clamped to 0..1; an empty curve gives 0.
  static float Eased(const engine::Curve& curve, float t);
  // The battle's current player, who is credited; null outside a battle.
  BattlePlayerController* CurrentPlayer() const;
  void Place(engine::Vec3 p);

 private:
  engine::SceneObject* Node() const;
};

}  // namespace game
