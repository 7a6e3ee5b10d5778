#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/battle/pickups/BattlePickupFactory.h"
#include "game/battle/pickups/BattleTreasureBoxManager.h"
#include "game/battle/pickups/BattleTreasureBoxObject.h"

namespace game {

// Drops one item box per dropped item: its rank follows the item's rarity
// (3 gives rank 3 and battle sound 1063, 2 rank 2 and 1062, anything else
// rank 1 and 1061; the sound plays at once), the box is the oldest waiting
// box of that rank or a clone of the rank's template, and it flies to the
// local position of targets[rank - 1]. The battle scene's service while it
// lives.
class BattleTreasureBoxFactory : public BattlePickupFactory<BattleTreasureBoxFactory, BattleTreasureBoxObject,
                                                            BattleTreasureBoxManager> {
 public:
  static void Describe(engine::TypeBuilder<BattleTreasureBoxFactory>& t);
  static constexpr std::string_view kName = "BattleTreasureBoxFactory";
  static constexpr std::string_view kObjectName = "BattleTreasureBoxObject";
  static constexpr int kSoundRank1 = 1061;
  static constexpr int kSoundRank2 = 1062;
  static constexpr int kSoundRank3 = 1063;

  // ---- Designer fields ----
  std::vector<engine::Ref<engine::SceneObject>> targets;  // the counter of each rank, rank 1 first

  // The rank of an item's rarity: 3 and 2 are themselves, anything else 1.
  static int RankOf(int rarity);
  // One box holding item_id at start. An item without a master row drops
  // nothing and plays nothing (logged). A rank without a target entry or a
  // template plays its sound and creates nothing (logged). Null when
  // nothing was created.
  BattleTreasureBoxObject* Create(engine::Vec3 start, int item_id);
};

}  // namespace game
