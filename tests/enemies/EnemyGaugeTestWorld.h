#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/enemies/BattleEnemyName.h"
#include "game/enemies/BattleEnemyNameFactory.h"
#include "game/enemies/BossLifeGauge.h"
#include "game/enemies/EnemyLifeGaugeFactory.h"
#include "game/enemies/ZakoLifeGauge.h"
#include "game/frame/ParamCurve.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/enemies/PortalTestWorld.h"

namespace gauge_test {

// An enemy world with the gauge and name-label factories exactly as the
// battle scene places them: their objects under Battle/Managers and their
// roots under Battle/Field taken from Scene_Battle.json, so the shipped
// templates are the ones cloned. Enemy 1010 ("Goblin") and 1020 ("Slime")
// have 100 HP at every level; attack 1 takes 10 HP, attack 2 heals 5.
class GaugeWorld : public enemy_test::EnemyWorld {
 public:
  GaugeWorld() {
    auto enemy = [](int id, const char* name, int hp) {
      return nlohmann::json{{"mst_id", id}, {"name", name}, {"hplv0", hp},    {"hplvmax", hp},
                            {"splv0", 0},   {"splvmax", 0}, {"shadowtype", 0}};
    };
    SetTable("MstEnemy", nlohmann::json::array({enemy(1010, "Goblin", 100), enemy(1020, "Slime", 100),
                                                enemy(1030, "Wisp", 0)}));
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

  // An ordinary enemy (or a boss) of the id at a tile with a total level of 3 × lv.
  game::EnemyObject* Enemy(int mst_id, int tile_x = 0, int tile_y = 0, int lv = 10,
                           game::BossType boss = game::BossType::None) {
    game::MstBattleEnemyTable row = Row(tile_x, tile_y, lv, lv, lv);
    row.bosstype = boss;
    game::EnemyObject* e = Spawn(mst_id, row);
    EXPECT_NE(e, nullptr);
    if (e != nullptr) e->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
    return e;
  }
  game::EnemyObject* Boss(int mst_id = 1010) { return Enemy(mst_id, 0, 0, 10, game::BossType::NormalBoss); }

  // A bullet of the attack row, hitting at once.
  game::BulletObject* Bullet(int id) {
    auto* b = Add<game::BulletObject>("bullet");
    b->Init(0, 0, 0, id, nullptr, nullptr, 0);
    return b;
  }
  void Hit(game::EnemyObject* e) { e->Damage(Bullet(1)); }
  void Heal(game::EnemyObject* e) { e->RecoverHP(Bullet(2)); }

  static engine::Image* Life(game::EnemyObject* e) { return e->HPGauge()->life_gauge.Get(); }
  static engine::Image* DamageBar(game::EnemyObject* e) { return e->HPGauge()->life_gauge_damage.Get(); }

  // The log's errors, one a line, for a failure message.
  std::string Errors() const {
    std::string out;
    for (const auto& e : w.log.Entries())
      if (e.level == engine::LogLevel::Error) out += e.line + "\n";
    return out;
  }

  engine::SceneObject* GaugeRoot() const { return battle_object->Find("Field/EnemyGauges"); }
  engine::SceneObject* NameRoot() const { return battle_object->Find("Field/EnemyNames"); }

  engine::SceneObject* battle_object = nullptr;
  game::EnemyLifeGaugeFactory* gauges = nullptr;
  game::BattleEnemyNameFactory* names = nullptr;
};

}  // namespace gauge_test
