#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/battle/fighters/BattleCharBuffDebuffFactory.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyFactory.h"
#include "game/enemies/EnemyObject.h"
#include "tests/battle/BattleTestWorld.h"

namespace enemy_test {

// A battle World with the enemy factory and registry, and the shipped enemy
// template 001010 instantiated (hidden) as the pool's source: enemies are
// made from it exactly as a spawn portal makes them.
class EnemyWorld : public battle_test::BattleWorld {
 public:
  EnemyWorld();

  // A wave row at a tile with the three levels.
  static game::MstBattleEnemyTable Row(int pos_x, int pos_y, int lv_vital, int lv_atk, int lv_def) {
    game::MstBattleEnemyTable row;
    row.pos_x = pos_x;
    row.pos_y = pos_y;
    row.lv_vital = lv_vital;
    row.lv_atk = lv_atk;
    row.lv_def = lv_def;
    return row;
  }

  // A live enemy of that master id made from the shipped template.
  game::EnemyObject* Spawn(int mst_id, const game::MstBattleEnemyTable& row, int create_count = 0) {
    source->mst_id = mst_id;
    return factory->Create(row, source, create_count);
  }

  game::EnemyFactory* factory = nullptr;
  game::BattleEnemyManager* registry = nullptr;
  engine::SceneObject* source_object = nullptr;
  game::EnemyObject* source = nullptr;
};

}  // namespace enemy_test
