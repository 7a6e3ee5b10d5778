#pragma once
#include "game/battle/pickups/BattlePickupArcObject.h"

namespace game {

// One item box: bursts out in an arc with a spin from 0, hovers, flies to
// the counter of its rank and there records its item with its rank
// (AddTreasure; battle sound 1064).
class BattleTreasureBoxObject : public BattlePickupArcObject {
 public:
  static void Describe(engine::TypeBuilder<BattleTreasureBoxObject>& t);
  static constexpr int kSoundArrive = 1064;

  // ---- Designer fields ----
  int rank = 1;  // 1, 2 or 3

  // ---- State ----
  int item_mst_id = 0;  // the item inside

  int PoolKey() const { return rank; }
  void Init(engine::Vec3 start, engine::Vec3 destination, int item_id);

 protected:
  engine::SceneObject* RootMove() const override;
  void Arrive() override;
};

}  // namespace game
