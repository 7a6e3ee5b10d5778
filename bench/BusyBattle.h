#pragma once
#include <cstdlib>

#include "bench/BenchSupport.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"

namespace bench {

// The demo battle of area 10101 once it is controllable, with 40 enemies of
// the demo's enemy template on a grid (invincible, so none leaves) and a
// stream of the demo's sword slashes at them and enemy tackles at the
// familiar: 20 made each step, each living about 15 steps, about 300 live.
struct BusyBattle {
  static constexpr int kEnemies = 40;
  static constexpr int kBulletsPerStep = 20;

  BusyBattle() : world(bench::QuietConfig(11)) {
    bench::StartBattle(world, 10101);
    factory = game::BulletFactory::Instance(world);
    manager = game::BulletManager::Instance(world);
    auto* enemies = game::BattleEnemyManager::Instance(world);
    const engine::TemplateRef tmpl = world.resources().LoadTemplate("Prefabs/BattleEnemy/BattleEnemy001010");
    if (factory == nullptr || manager == nullptr || enemies == nullptr || !tmpl) std::abort();
    for (int i = 0; i < kEnemies; ++i) {
      engine::SceneObject* o = world.Instantiate(*tmpl);
      auto* e = o->GetComponent<game::EnemyObject>();
      if (e == nullptr) std::abort();
      e->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
      e->SetMuteki(true);
      e->x = -280.0f + 70.0f * static_cast<float>(i % 8);
      e->y = -100.0f + 70.0f * static_cast<float>(i / 8);
      if (engine::SceneObject* ground = e->global_position.Get()) ground->SetLocalPosition({e->x, e->y, 0});
      enemies->AddEnemy(e);
    }
    for (int i = 0; i < 30; ++i) Step();  // the stream reaches its steady count
  }

  void Step() {
    for (int i = 0; i < kBulletsPerStep; ++i) {
      const bool at_enemy = i % 5 != 0;
      const float bx = world.random().Range(-320.0f, 320.0f);
      const float by = world.random().Range(-300.0f, 300.0f);
      factory->Create(at_enemy ? 1000 : 111010, bx, by, 0, nullptr, nullptr, 0);
    }
    world.Frame(1.0 / 60.0);
  }

  engine::World world;
  game::BulletFactory* factory = nullptr;
  game::BulletManager* manager = nullptr;
};

}  // namespace bench
