// The out-of-line part of tests/battle/BattleTestWorld.h, here because the
// battle and enemy test programs both use it and both link this library.
#include "tests/battle/BattleTestWorld.h"

#include <memory>

#include "engine/resource/Template.h"

namespace battle_test {

BattleWorld::BattleWorld() {
  SetState(game::BattleState::STATE::CONTROLABLE);
  for (const char* table : {"MstAttack", "MstBuffDebuff", "MstTypeDamage", "MstSpeciesDamage", "MstEnemy"})
    SetTable(table, nlohmann::json::array());
}

void BattleWorld::SetTable(const std::string& name, const nlohmann::json& rows) {
  // The assertion leaves only this function: a rejected table is recorded as a fatal failure, yet
  // the caller carries on.
  ASSERT_TRUE(game::MasterAccess(*w.world).SetMaster(name, rows.dump())) << name;
}

void BattleWorld::AddBulletSystem(const std::vector<int>& ids) {
  engine::SceneObject* o = w.world->CreateObject("Bullets");
  manager = o->AddComponent<game::BulletManager>();
  factory = o->AddComponent<game::BulletFactory>();
  // Both sources read the lists when called, so characters added to `familiars` or `enemies` later
  // are found too. They capture `this`, so the BattleWorld must outlive their use.
  manager->familiar_source = [this](std::vector<game::BattleCharObject*>& out) {
    for (auto* f : familiars) out.push_back(f);
  };
  manager->enemy_source = [this](std::vector<game::BattleCharObject*>& out) {
    for (auto* e : enemies) out.push_back(e);
  };
  for (int id : ids) {
    auto tmpl = std::make_shared<engine::Template>();
    tmpl->path = "test/Bullet" + std::to_string(id);
    // For id 7 this is an object named "Bullet7" whose components are an array of one object; the
    // outermost braces of that value make the array.
    tmpl->tree = {{"name", "Bullet" + std::to_string(id)}, {"components", {{{"type", "CommonBullet"}}}}};
    ASSERT_TRUE(factory->AddTemplate(id, tmpl));
  }
}

nlohmann::json AttackRow(int id, nlohmann::json extra) {
  nlohmann::json row = {
      {"id", id},       {"mst_id", id}, {"attacktype", 1},   {"activeFrame", 100},  {"residualFrame", 100},
      {"radius", 10.0}, {"pierce", 99}, {"hitInterval", 10}, {"targetEnemy", true}, {"spvalue", 1.0}};
  // Keys in `extra` win over the defaults: AttackRow(5, {{"radius", 20.0}}) keeps id 5 and changes
  // only the radius.
  for (auto& [k, v] : extra.items()) row[k] = v;
  return row;
}

}  // namespace battle_test
