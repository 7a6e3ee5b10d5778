#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "game/battle/pickups/BattleJewelManager.h"
#include "game/battle/pickups/BattleJewelObject.h"
#include "game/battle/pickups/BattlePickupFactory.h"

namespace game {

// Turns a drop of jewels into pieces: battle sound 1015 once per drop, then
// the total split over the values of the jewel templates as the orbs are
// (one piece of each fitting value per pass, in source order), each piece
// flying to target's local position. Callers: dying enemies and bosses, a
// bullet that ends with destructJewel, the ending map. The battle scene's
// service while it lives.
class BattleJewelFactory
    : public BattlePickupFactory<BattleJewelFactory, BattleJewelObject, BattleJewelManager> {
 public:
  static void Describe(engine::TypeBuilder<BattleJewelFactory>& t);
  static constexpr std::string_view kName = "BattleJewelFactory";
  static constexpr std::string_view kObjectName = "BattleJewelObject";
  static constexpr int kSoundDrop = 1015;

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> target;  // the jewel counter

  // Sound 1015, then the pieces of total at start (none for 0 or less).
  void Create(engine::Vec3 start, int total);
  // One piece of value at start, listed as in flight; null (logged)
  // without a template of that value.
  BattleJewelObject* CreateCore(engine::Vec3 start, int value);
};

}  // namespace game
