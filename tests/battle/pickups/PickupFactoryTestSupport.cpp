#include "tests/battle/pickups/PickupFactoryTestSupport.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "game/battle/pickups/BattleExpOrbFactory.h"
#include "game/battle/pickups/BattleJewelFactory.h"
#include "game/battle/pickups/BattleTreasureBoxFactory.h"
#include "game/frame/sound/MainGameSE.h"

namespace pickup_factory_test {

using nlohmann::json;

PickupWorld::PickupWorld() {
  engine::SceneObject* managers = w->CreateObject("Managers");
  managers->AddComponent<game::BattleExpOrbManager>();
  managers->AddComponent<game::BattleJewelManager>();
  managers->AddComponent<game::BattleTreasureBoxManager>();
  se = managers->AddComponent<game::MainGameSE>();
  w.SetTable("MstItem",
             json::array({Item(2001, 0), Item(2002, 1), Item(2003, 2), Item(2004, 3), Item(2005, 4)}));
}

json PickupWorld::Item(int id, int rarity) { return {{"id", id}, {"mst_id", id}, {"rarity", rarity}}; }

engine::SceneObject* PickupWorld::MakeFactory(const std::string& type, const std::vector<std::string>& source,
                                              int counters) {
  json components = json::array();
  json comp = {{"type", type}, {"source", source}, {"root", "Root"}, {"root_move", "RootMove"}};
  json kids = json::array({{{"name", "Root"}}});
  json move = {{"name", "RootMove"}, {"children", json::array()}};
  json names = json::array();
  for (int i = 0; i < counters; ++i) {
    const std::string name = "Counter" + std::to_string(i + 1);
    move["children"].push_back({{"name", name}, {"transform", {{"position", {10.0 * i, 400.0, 0.0}}}}});
    names.push_back("RootMove/" + name);
  }
  kids.push_back(move);
  if (type == "BattleTreasureBoxFactory")
    comp["targets"] = names;
  else
    comp["target"] = counters > 0 ? names[0] : json("");
  components.push_back(comp);
  return w->Instantiate(json{{"name", type}, {"components", components}, {"children", kids}}, "test");
}

const std::vector<SplitCase>& SplitCases() {
  static const std::vector<SplitCase> cases = {
      {"LargestFirst", {kOrb100, kOrb10, kOrb1}, 125, {100, 10, 1, 10, 1, 1, 1, 1}},
      {"SmallestFirst", {kOrb1, kOrb10, kOrb100}, 125, {1, 10, 100, 1, 10, 1, 1, 1}},
      {"Exact", {kOrb100, kOrb10, kOrb1}, 111, {100, 10, 1}},
      {"Zero", {kOrb100, kOrb10, kOrb1}, 0, {}},
      {"Negative", {kOrb100, kOrb10, kOrb1}, -3, {}},
  };
  return cases;
}

}  // namespace pickup_factory_test
