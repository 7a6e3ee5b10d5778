#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/data/BattleState.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/EnemyTableManager.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace game {
class MainGameSE;
}

namespace portal_test {

// Counts the wave clock on every controllable fixed step, as the battle
// scene does; made before the table, so it runs first in a step, as the
// scene's root does.
class BattleClock : public engine::Component {
 public:
  void FixedUpdate() override {
    if (!game::BattleObject::IsBattleControlable(world())) return;
    if (game::EnemyTableManager* table = game::EnemyTableManager::Instance(world())) table->Count();
  }
};

// A wave row of area 500 with the fields the portals and the clock read.
nlohmann::json WaveRow(int mst_id, float timing, nlohmann::json extra = nlohmann::json::object());

// The object of the battle scene file at a path of names ("Battle/Managers/...").
nlohmann::json SceneNode(const std::vector<std::string>& path);

// A battle World with the enemy factory and registry, the sound throttle,
// the portal factory exactly as the battle scene places it (its object and
// the portals' parent taken from Scene_Battle.json), and the wave table of
// the given rows (area 500) with the shipped template of enemy 1010 pooled.
// The battle waits in LOADING until a test starts it. Without rows, one row
// timed far ahead pools the enemy and opens nothing.
class PortalWorld : public enemy_test::EnemyWorld {
 public:
  explicit PortalWorld(nlohmann::json rows = nlohmann::json::array({WaveRow(999, 100000)}));

  void Begin() { SetState(game::BattleState::STATE::CONTROLABLE); }
  engine::SceneObject* MagicCircles() const { return battle_object->Find("Field/MagicCircles"); }
  game::BattleMagicCircle* Active(std::size_t i) const {
    return i < circles->ActiveList().size() ? circles->ActiveList()[i].Get() : nullptr;
  }
  int Enemies() const { return static_cast<int>(registry->EnemyList().size()); }

  BattleClock* clock = nullptr;
  game::MainGameSE* se = nullptr;
  engine::SceneObject* battle_object = nullptr;
  game::BattleMagicCircleFactory* circles = nullptr;
  game::EnemyTableManager* table = nullptr;
};

// A plain wave row for portals opened by hand.
inline game::MstBattleEnemyTable Row(int mst_id, int create_length, float interval, int enemy_id = 1010) {
  game::MstBattleEnemyTable row;
  row.mst_id = mst_id;
  row.enemy_id = enemy_id;
  row.create_length = create_length;
  row.interval = interval;
  row.pos_x = 2;
  row.pos_y = 3;
  return row;
}

}  // namespace portal_test
