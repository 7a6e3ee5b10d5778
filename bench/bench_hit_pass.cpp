// One hit-pass fixed step of the bullet manager (300 live bullets against 40
// enemies and the familiar), beside a baseline that does only the same
// diamond tests on plain arrays. The ratio of the two is the cost of the
// pass's bookkeeping: handles, target filters, virtual calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/scene/BattleState.h"
#include "game/data/MasterAccess.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/EnemyObject.h"

namespace {

constexpr int kBullets = 300;
constexpr int kEnemies = 40;

engine::WorldConfig QuietConfig() {
  engine::WorldConfig c;
  c.resource_dir = BENCH_RESOURCE_DIR;
  c.persistent_dir = std::filesystem::temp_directory_path() / "touchgame-bench" / "data";
  c.cache_dir = std::filesystem::temp_directory_path() / "touchgame-bench" / "cache";
  c.manual_wall_clock = true;
  c.echo_log = false;
  c.seed = 7;
  return c;
}

// The familiar stand-in: a fighter that any bullet may touch.
class BenchFamiliar : public game::BattleCharObject {
 public:
  engine::Vec3 GetPosition() const override { return {x, y, 0}; }
  engine::Vec3 GetGlobalPosition() const override { return {x, y, 0}; }
  engine::Vec3 GetHighPosition() const override { return {0, high, 0}; }
  engine::Vec3 GetShadowPosition() const override { return {x, y, 0}; }
  bool IsDamagable(const game::MstAttack&) const override { return true; }
};

// A field of enemies on a grid, the familiar below them and bullets spread
// over the field. Rows of attacktype None: a touch pierces but changes
// nothing and logs nothing, so every pass does the same work.
struct Field {
  Field() : world(QuietConfig()) {
    if (!game::SetupGameWorld(world, {})) std::abort();
    world.State<game::BattleState>().state = game::BattleState::STATE::CONTROLABLE;
    auto row = [](int id, bool at_enemy) {
      return nlohmann::json{
          {"mst_id", id},   {"attacktype", 0},      {"activeFrame", 1000000},  {"residualFrame", 1000000},
          {"radius", 12.0}, {"pierce", 1000000000}, {"targetEnemy", at_enemy}, {"targetTsukaima", !at_enemy},
          {"spvalue", 1.0}};
    };
    game::MasterAccess(world).SetMaster("MstAttack",
                                        nlohmann::json::array({row(1, true), row(2, false)}).dump());
    game::MasterAccess(world).SetMaster("MstEnemy", "[]");

    engine::SceneObject* sys = world.CreateObject("Bullets");
    manager = sys->AddComponent<game::BulletManager>();
    factory = sys->AddComponent<game::BulletFactory>();
    for (int id : {1, 2}) {
      auto tmpl = std::make_shared<engine::Template>();
      tmpl->path = "bench/Bullet" + std::to_string(id);
      tmpl->tree = {{"name", "Bullet"}, {"components", {{{"type", "CommonBullet"}}}}};
      factory->AddTemplate(id, tmpl);
    }
    for (int i = 0; i < kEnemies; ++i) {
      auto* e = world.CreateObject("enemy")->AddComponent<game::EnemyObject>();
      e->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
      e->x = -280.0f + 70.0f * static_cast<float>(i % 8);
      e->y = -100.0f + 70.0f * static_cast<float>(i / 8);
      e->collision_objects.emplace_back(world.CreateObject("marker", &e->object()));
      e->collision_radius.push_back(20.0f);
      enemies.push_back(e);
    }
    familiar = world.CreateObject("familiar")->AddComponent<BenchFamiliar>();
    familiar->y = -250.0f;
    familiar->collision_radius.push_back(25.0f);
    manager->familiar_source = [this](std::vector<game::BattleCharObject*>& out) { out.push_back(familiar); };
    manager->enemy_source = [this](std::vector<game::BattleCharObject*>& out) {
      for (auto* e : enemies) out.push_back(e);
    };
    for (int i = 0; i < kBullets; ++i) {
      const bool at_enemy = i % 5 != 0;  // four in five aim at the enemies
      const float bx = world.random().Range(-320.0f, 320.0f);
      const float by = world.random().Range(-300.0f, 300.0f);
      factory->Create(at_enemy ? 1 : 2, bx, by, 0, nullptr, nullptr, 0);
    }
    world.RunFixedSteps(1);  // every bullet becomes live; none moves (speed 0)
  }

  engine::World world;
  game::BulletManager* manager = nullptr;
  game::BulletFactory* factory = nullptr;
  std::vector<game::EnemyObject*> enemies;
  BenchFamiliar* familiar = nullptr;
};

void BM_HitPass(benchmark::State& state) {
  Field field;
  for (auto _ : state) field.manager->FixedUpdate();
  state.SetItemsProcessed(state.iterations() * kBullets);
}
BENCHMARK(BM_HitPass);

// The same bullet-target pairs and the same diamond test, on plain arrays.
void BM_HitPassBaseline(benchmark::State& state) {
  Field field;
  struct Circle {
    float x, y, r;
  };
  struct Shot {
    float x, y, r;
    bool at_enemy;
  };
  std::vector<Circle> enemies;
  for (auto* e : field.enemies) enemies.push_back({e->x, e->y, e->collision_radius[0]});
  const Circle familiar{field.familiar->x, field.familiar->y, field.familiar->collision_radius[0]};
  std::vector<Shot> shots;
  for (const auto& ref : field.manager->BulletList())
    shots.push_back({ref->x, ref->y, ref->MstBullet()->radius, ref->MstBullet()->targetEnemy});
  auto touches = [](const Shot& s, const Circle& c) {
    return std::fabs(s.x - c.x) + std::fabs(s.y - c.y) <= std::fabs(s.r + c.r);
  };
  for (auto _ : state) {
    int hits = 0;
    for (const Shot& s : shots) {
      if (!s.at_enemy) {
        hits += touches(s, familiar) ? 1 : 0;
        continue;
      }
      for (const Circle& c : enemies) hits += touches(s, c) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kBullets);
}
BENCHMARK(BM_HitPassBaseline);

}  // namespace

BENCHMARK_MAIN();
