#pragma once
#include <span>

#include "game/data/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

// The saved loadouts (PlayerEquipmentList, one per owned familiar in the
// order gained; the equipment screen's page is the index) and the fixed
// loadout of the tutorial battle. Static; keeps no state; never saves.
class PlayerEquipmentManager {
 public:
  // The saved loadouts themselves (empty when the file had none).
  static std::span<PlayerEquipment> GetEquipmentList(engine::World& world);
  // The first loadout of the familiar, or null.
  static PlayerEquipment* GetEquipmentFromTsukaima(engine::World& world, int tsukaima_id);
  // The loadout at the index, or null outside 0 to count - 1.
  static PlayerEquipment* GetEquipmentFromPage(engine::World& world, int page);
  static int GetNowTsukaima(engine::World& world);
  // Sets the current familiar, without any check.
  static void SetNowTsukaima(engine::World& world, int tsukaima_id);
  static PlayerEquipment* GetNowEquipment(engine::World& world);
  // The index of the current familiar's first loadout; 0 when it has none.
  static int GetNowPage(engine::World& world);
  // The index of the familiar's first loadout; 0 when it has none.
  static int GetPageFromTsukaima(engine::World& world, int tsukaima_id);
  // A new tutorial loadout on every call: familiar 100, magic 10001, sword
  // 1001, arrow 2001, shield 3001, battle items 3001, 0 and 0. Never saved.
  // The familiar of the tutorial battle.
  static constexpr int kTutorialTsukaimaId = 100;
  static PlayerEquipment GetTutorialEquipment();
};

}  // namespace game
