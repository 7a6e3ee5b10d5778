/*
 * Turns a group of enemies described in code into a wave row and opens a portal for it, so that
 * such groups take the same path as rows of the master data. A caller fills a CodeRow,
 * OpenCodeRowPortal builds the table row from it, and BattleMagicCircleFactory creates the portal.
 */
#include "game/enemies/CodeRowPortal.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/battle/scene/BattleServices.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"

namespace game {

// Copies the levels as they are now; a later change of the caller's levels does not reach the row.
// Returns the row itself so that the call can be chained.
CodeRow& CodeRow::LevelsOf(const BattleCharObject& caller) {
  lv_vital = caller.level_vital;
  lv_atk = caller.level_attack;
  lv_def = caller.level_defense;
  return *this;
}

MstBattleEnemyTable MakeCodeRow(engine::World& world, const CodeRow& row) {
  MstBattleEnemyTable table;
  table.id = -1;
  table.mst_id = -1;
  const MstArea* area = BattleServices::CurrentArea(world);
  table.area_id = area != nullptr ? area->mst_id : 0;
  table.timing = 0;
  table.enemy_id = row.enemy_id;
  table.bosstype = row.bosstype;
  table.lv_vital = row.lv_vital;
  table.lv_atk = row.lv_atk;
  table.lv_def = row.lv_def;
  table.create_length = row.create_length;
  table.interval = row.interval;
  table.pos_x = row.pos_x;
  table.pos_y = row.pos_y;
  table.bgm = row.bgm;
  table.condition = BattleEnemyCreateCondition::None;
  return table;
}

// The portal stands at x and y; the row's own tile is still copied into the table but does not
// place it here.
BattleMagicCircle* OpenCodeRowPortal(engine::World& world, float x, float y,
                                     BattleMagicCircleFactory::CircleType type, int delay,
                                     const CodeRow& row) {
  BattleMagicCircleFactory* circles = BattleMagicCircleFactory::Instance(world);
  if (circles == nullptr) {
    world.log().Error("CodeRowPortal: no portal factory in this battle; enemy " +
                      std::to_string(row.enemy_id) + " x " + std::to_string(row.create_length) +
                      " never comes");
    return nullptr;
  }
  return circles->Create(x, y, type, MakeCodeRow(world, row), delay);
}

BattleMagicCircle* OpenCodeRowPortal(engine::World& world, BattleMagicCircleFactory::CircleType type,
                                     int delay, const CodeRow& row) {
  // Tiles become battle units at 50 each: tile (3, 4) opens the portal at (150, 200).
  return OpenCodeRowPortal(world, static_cast<float>(row.pos_x) * 50, static_cast<float>(row.pos_y) * 50,
                           type, delay, row);
}

}  // namespace game
