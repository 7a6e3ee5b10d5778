#pragma once
#include <functional>

#include "game/data/MstTypes.h"

namespace engine {
class World;
}

namespace game {

class BattleTsukaimaObject;
struct MstArea;

// The battle's calls for its actors (enemies, bosses, the wave table), so
// that they need not include the battle scene. Each finds the battle scene
// (or the familiar manager) of the World itself; without one it does
// nothing, logged once per World and call, and the talk's finish runs at once.
class BattleServices {
 public:
  // Shakes the battle camera: magnitude in world units, duration in steps.
  static void Shake(engine::World& world, float magnitude, int duration, bool horizontal, bool vertical);
  // The boss warning banner and its music (looped for the extra boss).
  static void PlayBossCaution(engine::World& world, bool is_loop);
  // Plays the battle talk of that timing and enemy, then on_finish; with no
  // matching talk on_finish runs at once.
  static void FireBattleTalk(engine::World& world, BattleTalkTiming timing, int enemy_id,
                             std::function<void()> on_finish, int custom_param);
  // The area being fought; null outside a battle.
  static const MstArea* CurrentArea(engine::World& world);
  // A familiar drawn by the familiar manager; null without one or without a familiar.
  static BattleTsukaimaObject* RandomFamiliar(engine::World& world);
  // Moves the familiar onto the tile at once (its ground node too).
  static void WarpTsukaima(engine::World& world, BattleTsukaimaObject* tsukaima, int tile_x, int tile_y);
  // Whether a player's familiar stands on the tile; false outside a battle.
  static bool IsFamiliarAt(engine::World& world, int tile_x, int tile_y);
};

}  // namespace game
