#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/battle/fighters/BattleObject.h"
#include "game/battle/scene/BattleState.h"
#include "game/data/MenuGameData.h"
#include "game/enemies/BattleMagicCircle.h"
#include "game/enemies/BattleMagicCircleFactory.h"
#include "game/enemies/EnemyTableManager.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/sound/MainGameSE.h"
#include "tests/enemies/EnemyTestSupport.h"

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
inline nlohmann::json WaveRow(int mst_id, float timing, nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json row = {{"id", mst_id},     {"mst_id", mst_id}, {"area_id", 500},
                        {"timing", timing}, {"enemy_id", 1010}, {"create_length", 1},
                        {"interval", 1.0},  {"pos_x", 0},       {"pos_y", 0}};
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

// The object of the battle scene file at a path of names ("Battle/Managers/...").
inline nlohmann::json SceneNode(const std::vector<std::string>& path) {
  std::ifstream in(std::filesystem::path(TEST_CONTENT_DIR) / "scenes/Scene_Battle.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json* list = scene.is_object() ? &scene["objects"] : nullptr;
  const nlohmann::json* node = nullptr;
  for (const std::string& name : path) {
    node = nullptr;
    if (list == nullptr || !list->is_array()) break;
    for (const auto& child : *list)
      if (child.value("name", std::string()) == name) node = &child;
    if (node == nullptr) break;
    list = node->contains("children") ? &(*node)["children"] : nullptr;
  }
  EXPECT_NE(node, nullptr) << "no object " << path.back() << " in Scene_Battle.json";
  return node != nullptr ? *node : nlohmann::json::object();
}

// A battle World with the enemy factory and registry, the sound throttle,
// the portal factory exactly as the battle scene places it (its object and
// the portals' parent taken from Scene_Battle.json), and the wave table of
// the given rows (area 500) with the shipped template of enemy 1010 pooled.
// The battle waits in LOADING until a test starts it. Without rows, one row
// timed far ahead pools the enemy and opens nothing.
class PortalWorld : public enemy_test::EnemyWorld {
 public:
  explicit PortalWorld(nlohmann::json rows = nlohmann::json::array({WaveRow(999, 100000)})) {
    SetState(game::BattleState::STATE::LOADING);
    SetTable("MstEnemy", nlohmann::json::array({{{"mst_id", 1010},
                                                 {"hplv0", 0},
                                                 {"hplvmax", 1010},
                                                 {"splv0", 0},
                                                 {"splvmax", 1010},
                                                 {"shadowtype", 0}}}));
    SetTable("MstEnemyChild", nlohmann::json::array());
    SetTable("MstBattleEnemyTable", rows);
    game::MenuGameData::Instance(**this).SelectedAreaID = 500;
    clock = Add<BattleClock>("Clock");
    Add<game::PrefabFactory>("Prefabs");
    se = Add<game::MainGameSE>("SE");
    const nlohmann::json battle = {
        {"name", "Battle"},
        {"children",
         {{{"name", "Managers"},
           {"children", {SceneNode({"Battle", "Managers", "BattleMagicCircleFactory"})}}},
          {{"name", "Field"}, {"children", {SceneNode({"Battle", "Field", "MagicCircles"})}}}}}};
    battle_object = (*this)->Instantiate(battle, "Scene_Battle.json");
    circles = game::BattleMagicCircleFactory::Instance(**this);
    table = Add<game::EnemyTableManager>("Table");
    table->Init();
    table->PoolEnemy();
    EXPECT_TRUE((*this)->RunUntil([&] { return table->IsPooled(); }, 30));
    table->SetDisactivePoolEnemy();
  }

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
