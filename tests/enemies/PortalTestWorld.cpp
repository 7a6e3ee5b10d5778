#include "tests/enemies/PortalTestWorld.h"

#include <filesystem>
#include <fstream>

#include "game/data/MenuGameData.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/sound/MainGameSE.h"

namespace portal_test {

nlohmann::json WaveRow(int mst_id, float timing, nlohmann::json extra) {
  nlohmann::json row = {{"id", mst_id},     {"mst_id", mst_id}, {"area_id", 500},
                        {"timing", timing}, {"enemy_id", 1010}, {"create_length", 1},
                        {"interval", 1.0},  {"pos_x", 0},       {"pos_y", 0}};
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

nlohmann::json SceneNode(const std::vector<std::string>& path) {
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

PortalWorld::PortalWorld(nlohmann::json rows) {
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
       {{{"name", "Managers"}, {"children", {SceneNode({"Battle", "Managers", "BattleMagicCircleFactory"})}}},
        {{"name", "Field"}, {"children", {SceneNode({"Battle", "Field", "MagicCircles"})}}}}}};
  battle_object = (*this)->Instantiate(battle, "Scene_Battle.json");
  circles = game::BattleMagicCircleFactory::Instance(**this);
  table = Add<game::EnemyTableManager>("Table");
  table->Init();
  table->PoolEnemy();
  EXPECT_TRUE((*this)->RunUntil([&] { return table->IsPooled(); }, 30));
  table->SetDisactivePoolEnemy();
}

}  // namespace portal_test
