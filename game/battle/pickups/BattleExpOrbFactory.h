#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "game/battle/pickups/BattleExpOrbManager.h"
#include "game/battle/pickups/BattleExpOrbObject.h"
#include "game/battle/pickups/BattlePickupFactory.h"

namespace game {

// Turns the experience of a dying enemy into orbs: the total is split over
// the values of the orb templates (one orb of each fitting value per pass,
// in source order: 125 over 100, 10, 1 gives 100, 10, 1, 10, 1, 1, 1, 1),
// each orb taken from the recycle list of its value or cloned, flying from
// the start to target's local position (a point in root_move's space). The
// battle scene's service while it lives.
class BattleExpOrbFactory
    : public BattlePickupFactory<BattleExpOrbFactory, BattleExpOrbObject, BattleExpOrbManager> {
 public:
  static void Describe(engine::TypeBuilder<BattleExpOrbFactory>& t);
  static constexpr std::string_view kName = "BattleExpOrbFactory";
  static constexpr std::string_view kObjectName = "BattleExpOrbObject";

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> target;  // the experience counter

  // The orbs of total at start; a total of 0 or less creates nothing.
  void Create(engine::Vec3 start, int total);
  // One orb of value at start, listed as in flight; null (logged) without
  // a template of that value.
  BattleExpOrbObject* CreateCore(engine::Vec3 start, int value);
};

}  // namespace game
