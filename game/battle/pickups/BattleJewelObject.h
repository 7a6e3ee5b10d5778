#pragma once
#include "game/battle/pickups/BattlePickupArcObject.h"

namespace game {

// One jewel piece: bursts out in an arc with a spin from a random tilt of
// -45 to 44 degrees, hovers, flies to the jewel counter and there adds
// get_jewel to the jewels gathered (sound 1016 on the JEWEL channel).
class BattleJewelObject : public BattlePickupArcObject {
 public:
  static void Describe(engine::TypeBuilder<BattleJewelObject>& t);
  static constexpr int kSoundArrive = 1016;

  // ---- Designer fields ----
  int get_jewel = 0;  // jewels this piece carries

  // ---- State ----
  float tilt = 0;  // base tilt in degrees, drawn at creation

  int PoolKey() const { return get_jewel; }
  void Init(engine::Vec3 start, engine::Vec3 destination);

 protected:
  float BaseTilt() const override { return tilt; }
  engine::SceneObject* RootMove() const override;
  void Arrive() override;
};

}  // namespace game
