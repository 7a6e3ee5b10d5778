#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/data/ParamCurve.h"
#include "game/enemies/BattleEnemyName.h"
#include "game/enemies/BattleEnemyNameFactory.h"
#include "game/enemies/BossLifeGauge.h"
#include "game/enemies/EnemyLifeGaugeFactory.h"
#include "game/enemies/ZakoLifeGauge.h"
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
  GaugeWorld();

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
