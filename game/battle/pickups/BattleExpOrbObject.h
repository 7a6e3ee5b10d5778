#pragma once
#include "game/battle/pickups/BattlePickupObject.h"

namespace game {

class BulletAnimeController;

// One experience orb: bursts out of a dying enemy onto a ring of
// appear_distance, hovers wait_frame + 0..7 steps, flies to the experience
// counter and there adds get_exp to the experience gathered (sound 1009 on
// the EXP channel). Its picture plays its cell track from the start at
// every creation.
class BattleExpOrbObject : public BattlePickupObject {
 public:
  static void Describe(engine::TypeBuilder<BattleExpOrbObject>& t);
  static constexpr int kSoundArrive = 1009;

  // ---- Designer fields ----
  int get_exp = 0;  // experience this orb carries
  engine::Ref<BulletAnimeController> anime_controller;

  int PoolKey() const { return get_exp; }
  // Starts a flight from start (the enemy's position) to destination.
  void Init(engine::Vec3 start, engine::Vec3 destination);

 protected:
  engine::SceneObject* RootMove() const override;
  void Arrive() override;
};

}  // namespace game
