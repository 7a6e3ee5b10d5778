#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/fighters/BattleCharObject.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/data/BattleState.h"
#include "game/data/MasterAccess.h"
#include "game/data/MstBattleRecords.h"
#include "tests/support/TestWorld.h"

namespace battle_test {

// A fighter standing at (x, y) that runs the kinds' end-of-step duties.
class TestFighter : public game::BattleCharObject {
 public:
  engine::Vec3 GetPosition() const override { return {x, y, 0}; }
  engine::Vec3 GetGlobalPosition() const override { return {x, y, 0}; }
  engine::Vec3 GetHighPosition() const override { return {0, high, 0}; }
  engine::Vec3 GetShadowPosition() const override { return {x, y, 0}; }
  bool IsActiveState() const override { return active; }
  bool IsDamagable(const game::MstAttack&) const override { return damagable; }
  void Damage(game::BulletObject* bullet) override {
    ++hits;
    if (on_damage) on_damage(bullet);
  }
  void RecoverHP(game::BulletObject*) override { ++heals; }
  void PoisonDamage(float tolerance) override {
    ++poison_ticks;
    BattleCharObject::PoisonDamage(tolerance);
  }
  void FixedUpdate() override {
    if (!run_step) return;
    updateHitLog();
    updateBuff();
  }

  bool active = true;
  bool damagable = true;
  bool run_step = true;
  int hits = 0;
  int heals = 0;
  int poison_ticks = 0;
  std::function<void(game::BulletObject*)> on_damage;
};

// A game World (types registered, the built resource tree) whose battle
// state is CONTROLABLE, as a battle scene would set it, with master tables
// set from JSON rows.
class BattleWorld {
 public:
  BattleWorld();
  engine::World& operator*() { return *w.world; }
  engine::World* operator->() { return w.world.get(); }

  void SetState(game::BattleState::STATE s) { w.world->State<game::BattleState>().state = s; }

  void SetTable(const std::string& name, const nlohmann::json& rows);

  template <class T>
  T* Add(const std::string& name = "obj", engine::SceneObject* parent = nullptr) {
    return w.world->CreateObject(name, parent)->AddComponent<T>();
  }

  // The bullet manager and factory, with one plain moving template for each id.
  void AddBulletSystem(const std::vector<int>& ids);

  testing_support::GameWorld w;
  game::BulletManager* manager = nullptr;
  game::BulletFactory* factory = nullptr;
  std::vector<game::BattleCharObject*> familiars;
  std::vector<game::BattleCharObject*> enemies;
};

// An attack row with the fields most tests care about; the rest stay zero.
nlohmann::json AttackRow(int id, nlohmann::json extra = nlohmann::json::object());

}  // namespace battle_test
