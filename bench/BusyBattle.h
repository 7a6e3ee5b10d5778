#pragma once
#include <cstdlib>

#include "bench/BenchSupport.h"
#include "engine/core/World.h"
#include "engine/draw/Drawing.h"
#include "engine/resource/Resources.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"

namespace bench {

// The demo battle of area 10101 once it is controllable, with enemies of the
// demo's enemy template on a grid (invincible, so none leaves; 40 by default)
// and a stream of the demo's sword slashes at them and enemy tackles at the
// familiar, each living about 15 steps: 20 made each step, about 300 live, by
// default. Other counts scale the same battle.
struct BusyBattle {
  static constexpr int kEnemies = 40;
  static constexpr int kBulletsPerStep = 20;

  explicit BusyBattle(int enemy_count = kEnemies, int bullets_per_step = kBulletsPerStep)
      : world(bench::QuietConfig(11)), bullets_per_step_(bullets_per_step) {
    bench::StartBattle(world, 10101);
    // A battle that is drawn: its steps build the draw list, as a window's do.
    world.State<engine::Drawing>().DrawList();
    factory = game::BulletFactory::Instance(world);
    manager = game::BulletManager::Instance(world);
    auto* enemies = game::BattleEnemyManager::Instance(world);
    const engine::TemplateRef tmpl = world.resources().LoadTemplate("Prefabs/BattleEnemy/BattleEnemy001010");
    if (factory == nullptr || manager == nullptr || enemies == nullptr || !tmpl) std::abort();
    // Eight columns 70 apart, or more and closer for larger counts, so that
    // every enemy stands on the field.
    const int columns = enemy_count <= 48 ? 8 : 18;
    const float gap = enemy_count <= 48 ? 70.0f : 34.0f;
    for (int i = 0; i < enemy_count; ++i) {
      engine::SceneObject* o = world.Instantiate(*tmpl);
      auto* e = o->GetComponent<game::EnemyObject>();
      if (e == nullptr) std::abort();
      e->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
      e->SetMuteki(true);
      e->x = -gap * static_cast<float>(columns - 1) / 2 + gap * static_cast<float>(i % columns);
      e->y = -100.0f + gap * static_cast<float>(i / columns);
      if (engine::SceneObject* ground = e->global_position.Get()) ground->SetLocalPosition({e->x, e->y, 0});
      enemies->AddEnemy(e);
    }
    for (int i = 0; i < 30; ++i) Step();  // the stream reaches its steady count
  }

  void Step() {
    for (int i = 0; i < bullets_per_step_; ++i) {
      const bool at_enemy = i % 5 != 0;
      const float bx = world.random().Range(-320.0f, 320.0f);
      const float by = world.random().Range(-300.0f, 300.0f);
      factory->Create(at_enemy ? 1000 : 111010, bx, by, 0, nullptr, nullptr, 0);
    }
    world.Frame(1.0 / 60.0);
  }

  engine::World world;
  int bullets_per_step_;
  game::BulletFactory* factory = nullptr;
  game::BulletManager* manager = nullptr;
};

}  // namespace bench
