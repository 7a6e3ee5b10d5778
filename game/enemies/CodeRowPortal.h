#pragma once
#include "game/data/MstTypes.h"
#include "game/enemies/BattleMagicCircleFactory.h"

namespace engine {
class World;
}

namespace game {

class BattleCharObject;
class BattleMagicCircle;
struct MstBattleEnemyTable;

// A group of enemies that an enemy or a boss brings in over time through a
// spawn portal of its own, with a wave row built on the spot.
struct CodeRow {
  int enemy_id = 0;
  BossType bosstype = BossType::None;
  int lv_vital = 0;
  int lv_atk = 0;
  int lv_def = 0;
  int create_length = 0;  // enemies from the portal
  float interval = 0;     // seconds between two of them
  int pos_x = 0;          // tile of the row
  int pos_y = 0;
  int bgm = 0;  // music the created enemy switches to; 0 none

  // The three levels of the caller (vital, attack, defence).
  CodeRow& LevelsOf(const BattleCharObject& caller);
};

// The wave row of a code group: id and mst_id -1, the area being fought
// (0 outside a battle), timing 0, condition None, the rest from `row`.
MstBattleEnemyTable MakeCodeRow(engine::World& world, const CodeRow& row);

// Opens a portal of that look for the code group at (x, y), battle units,
// its first enemy `delay` steps away. Null, logged, without a portal
// factory or when the factory opens none.
BattleMagicCircle* OpenCodeRowPortal(engine::World& world, float x, float y,
                                     BattleMagicCircleFactory::CircleType type, int delay,
                                     const CodeRow& row);
// The same at the row's own tile (pos × 50).
BattleMagicCircle* OpenCodeRowPortal(engine::World& world, BattleMagicCircleFactory::CircleType type,
                                     int delay, const CodeRow& row);

}  // namespace game
