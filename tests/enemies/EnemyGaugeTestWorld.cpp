#include "tests/enemies/EnemyGaugeTestWorld.h"

namespace gauge_test {

GaugeWorld::GaugeWorld() {
  auto enemy = [](int id, const char* name, int hp) {
    return nlohmann::json{{"mst_id", id}, {"name", name}, {"hplv0", hp},    {"hplvmax", hp},
                          {"splv0", 0},   {"splvmax", 0}, {"shadowtype", 0}};
  };
  SetTable("MstEnemy", nlohmann::json::array(
                           {enemy(1010, "Goblin", 100), enemy(1020, "Slime", 100), enemy(1030, "Wisp", 0)}));
  const nlohmann::json fixed = {
      {"ignorephatk", true}, {"ignorephdef", true}, {"ignoremgatk", true}, {"ignoremgdef", true}};
  nlohmann::json hit = battle_test::AttackRow(1, fixed);
  hit["phatk"] = 10;
  nlohmann::json heal = battle_test::AttackRow(2, fixed);
  heal["attacktype"] = 2;
  heal["phatk"] = 5;
  SetTable("MstAttack", nlohmann::json::array({hit, heal}));
  Add<game::ParamCurve>("Curves");
  const nlohmann::json battle = {
      {"name", "Battle"},
      {"children",
       {{{"name", "Managers"},
         {"children",
          {portal_test::SceneNode({"Battle", "Managers", "EnemyLifeGaugeFactory"}),
           portal_test::SceneNode({"Battle", "Managers", "BattleEnemyNameFactory"})}}},
        {{"name", "Field"},
         {"children",
          {portal_test::SceneNode({"Battle", "Field", "EnemyGauges"}),
           portal_test::SceneNode({"Battle", "Field", "EnemyNames"})}}}}}};
  battle_object = (*this)->Instantiate(battle, "Scene_Battle.json");
  gauges = game::EnemyLifeGaugeFactory::Instance(**this);
  names = game::BattleEnemyNameFactory::Instance(**this);
  EXPECT_NE(gauges, nullptr);
  EXPECT_NE(names, nullptr);
}

}  // namespace gauge_test
