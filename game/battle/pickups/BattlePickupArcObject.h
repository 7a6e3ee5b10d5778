#pragma once
#include "game/battle/pickups/BattlePickupObject.h"

namespace game {

// A pickup whose burst also rises in an arc and spins (jewels and item
// boxes). Its hovering point lies on a ring of appear_distance around a
// point shifted from the start by one random extra e (0 to
// appear_distance_random) on both x and y, and it hovers 0 to
// random_frame - 1 extra steps. At the end of the burst the height and the
// spin keep their last values.
class BattlePickupArcObject : public BattlePickupObject {
 public:
  static void Describe(engine::TypeBuilder<BattlePickupArcObject>& t);

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> higher_position;  // height node of the arc: (0, height, 0)
  engine::Ref<engine::SceneObject> rotate;           // node turned by the spin
  engine::Curve higher_curve;                        // height over the burst, as a share of appear_max_height
  engine::Curve rotate_curve;                        // spin over the burst, as a share of appear_max_rotate
  int appear_distance_random = 0;                    // largest extra shift of the hovering ring, battle units
  float appear_max_height = 0;                       // battle units at curve value 1
  float appear_max_rotate = 0;                       // degrees at curve value 1
  int random_frame = 8;                              // extra hovering steps are drawn from 0 to this - 1

 protected:
  // After Begin: the height node at 0 and the spin node at the kind's base tilt.
  void ResetArc();
  void DrawWait() override;
  void StepAppear(float t) override;
  // Degrees the spin starts from; the base answers 0.
  virtual float BaseTilt() const { return 0; }
};

}  // namespace game
