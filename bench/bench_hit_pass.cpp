// One hit-pass fixed step of the bullet manager (300 live bullets against 40
// enemies and the familiar), beside a baseline that does the same filters and
// the same diamond tests on plain arrays, every bullet against every circle.
// The ratio of the two is the cost of the pass's bookkeeping (handles, target
// filters, virtual calls) less what its look-up of the circles near each
// bullet saves. Both report the bullet-target pairs per step, the touches per
// step (the same number, or the baseline is refused) and the heap allocations
// per step, counted by this program's operator new; the pass also the pairs
// it tried. The pair is measured twice: on synthetic rows and templates, and
// on the shipped ones (the demo's sword slashes and arrows against the
// enemies of area 10102, from their templates).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "engine/resource/Template.h"
#include "game/GameSetup.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/BulletObject.h"
#include "game/battle/fighters/BattleMasterLookup.h"
#include "game/data/BattleState.h"
#include "game/data/MasterAccess.h"
#include "game/data/MstBattleRecords.h"
#include "game/enemies/BattleEnemyManager.h"
#include "game/enemies/EnemyObject.h"

namespace {

constexpr int kBullets = 300;
constexpr int kEnemies = 40;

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
  Field() : world(bench::QuietConfig(7)) {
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

  const game::MstAttack& Row(int id) { return *game::BattleMasterLookup::Attack(world, id); }

  engine::World world;
  game::BulletManager* manager = nullptr;
  game::BulletFactory* factory = nullptr;
  std::vector<game::EnemyObject*> enemies;
  BenchFamiliar* familiar = nullptr;
};

// Touches the pass has counted so far: every touch that passes the filters
// pierces its bullet once (the rows change nothing else).
long TotalPierces(game::BulletManager* manager) {
  long n = 0;
  for (const auto& ref : manager->BulletList()) n += ref->pierceCount;
  return n;
}

// The bullet-target pairs a step tests: each live bullet in its active
// frames, with a shape, against every circle of the sides it aims at.
double PairsPerStep(game::BulletManager& manager, int enemy_circles, int familiar_circles) {
  long pairs = 0;
  for (const auto& ref : manager.BulletList()) {
    const game::MstAttack* row = ref->MstBullet();
    if (row == nullptr || ref->state != game::BulletObject::BulletObjectState::CONTROLABLE) continue;
    if (ref->FrameCnt() > row->activeFrame || row->radius == 0.0f) continue;
    if (ref->HitShape().kind == game::BulletHitShape::Kind::None) continue;
    pairs += (row->targetEnemy ? enemy_circles : 0) + (row->targetTsukaima ? familiar_circles : 0);
  }
  return static_cast<double>(pairs);
}

void ReportPerStep(benchmark::State& state, std::uint64_t allocations, double touches, double pairs) {
  const auto steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  state.counters["touches_per_step"] = touches;
  state.counters["pairs_per_step"] = pairs;
  state.SetItemsProcessed(state.iterations() * kBullets);
}

// The pairs the pass itself tried per step: it looks up the circles near
// each bullet and tries only those.
void ReportPassTests(benchmark::State& state, const game::BulletManager& manager, std::uint64_t before) {
  state.counters["pass_tests_per_step"] =
      static_cast<double>(manager.PairTests() - before) / static_cast<double>(state.iterations());
}

void BM_HitPass(benchmark::State& state) {
  Field field;
  const long pierces_before = TotalPierces(field.manager);
  const std::uint64_t allocations_before = bench::allocation_count.load();
  const std::uint64_t tests_before = field.manager->PairTests();
  for (auto _ : state) field.manager->FixedUpdate();
  const std::uint64_t allocations = bench::allocation_count.load() - allocations_before;
  const double touches = static_cast<double>(TotalPierces(field.manager) - pierces_before) /
                         static_cast<double>(state.iterations());
  ReportPerStep(state, allocations, touches, PairsPerStep(*field.manager, kEnemies, 1));
  ReportPassTests(state, *field.manager, tests_before);
}
BENCHMARK(BM_HitPass);

// The same bullet-target pairs, the same filters and the same diamond test,
// on plain arrays: the bullet's state, active frames, radius and sides, then
// per touched target whether it may be touched (the only target filter that
// can refuse here: nothing logs a hit and no row names a target).
void BM_HitPassBaseline(benchmark::State& state) {
  Field field;
  struct Circle {
    float x, y, r;
    bool damagable;
  };
  struct Shot {
    float x, y, reach;
    int frame, active_frame;
    bool live, at_familiar, at_enemy;
  };
  std::vector<Circle> enemies;
  for (auto* e : field.enemies) {
    const engine::Vec3 p = e->GetDamagePosition() + e->collision_objects[0]->LocalPosition();
    enemies.push_back({p.x, p.y, e->collision_radius[0], e->IsDamagable(field.Row(1))});
  }
  std::vector<Circle> familiars;
  familiars.push_back({field.familiar->x, field.familiar->y, field.familiar->collision_radius[0],
                       field.familiar->IsDamagable(field.Row(2))});
  std::vector<Shot> shots;
  for (const auto& ref : field.manager->BulletList()) {
    const game::MstAttack& row = *ref->MstBullet();
    shots.push_back({ref->x, ref->y, row.radius, ref->FrameCnt(), row.activeFrame,
                     ref->state == game::BulletObject::BulletObjectState::CONTROLABLE, row.targetTsukaima,
                     row.targetEnemy});
  }
  auto touches = [](const Shot& s, const Circle& c) {
    return std::fabs(s.x - c.x) + std::fabs(s.y - c.y) <= std::fabs(s.reach + c.r) && c.damagable;
  };
  auto step = [&] {
    int hits = 0;
    for (const Shot& s : shots) {
      if (!s.live || s.frame > s.active_frame || s.reach == 0.0f) continue;
      if (s.at_familiar)
        for (const Circle& c : familiars) hits += touches(s, c) ? 1 : 0;
      if (s.at_enemy)
        for (const Circle& c : enemies) hits += touches(s, c) ? 1 : 0;
    }
    return hits;
  };
  // Refused unless it finds the touches the pass finds.
  const long pierces_before = TotalPierces(field.manager);
  field.manager->HitPass();
  const long pass_touches = TotalPierces(field.manager) - pierces_before;
  const int hits = step();
  if (hits != pass_touches) {
    state.SkipWithError("the baseline does not find the touches the pass finds");
    return;
  }
  const std::uint64_t allocations_before = bench::allocation_count.load();
  for (auto _ : state) {
    int h = step();
    benchmark::DoNotOptimize(h);
  }
  ReportPerStep(state, bench::allocation_count.load() - allocations_before, hits,
                PairsPerStep(*field.manager, kEnemies, 1));
}
BENCHMARK(BM_HitPassBaseline);

// The demo battle of area 10102 once it is controllable, with 40 enemies of
// the area's seven kinds from their templates on a grid, and 300 of the
// shipped bullets spread over the field: bronze sword slashes (1000) and
// short bow arrows (2000), from their templates, with their rows. The
// enemies are invincible, so a touch changes nothing and each pass does the
// same work: the circle tests over the real collision circles, then the
// target filters of every pair that overlaps. Only the pass runs (no step
// moves or ages a bullet).
struct ShippedField {
  static constexpr int kKinds[] = {1010, 1020, 1030, 1060, 2030, 4010, 5030};

  ShippedField() : world(bench::QuietConfig(7)) {
    bench::StartBattle(world, 10102);
    manager = game::BulletManager::Instance(world);
    auto* factory = game::BulletFactory::Instance(world);
    auto* registry = game::BattleEnemyManager::Instance(world);
    if (manager == nullptr || factory == nullptr || registry == nullptr) std::abort();
    for (int i = 0; i < kEnemies; ++i) {
      const int kind = kKinds[i % std::size(kKinds)];
      char path[64];
      std::snprintf(path, sizeof path, "Prefabs/BattleEnemy/BattleEnemy%06d", kind);
      const engine::TemplateRef tmpl = world.resources().LoadTemplate(path);
      if (!tmpl) std::abort();
      auto* e = world.Instantiate(*tmpl)->GetComponent<game::EnemyObject>();
      if (e == nullptr) std::abort();
      e->state = game::EnemyObject::EnemyObjectState::CONTROLABLE;
      e->SetMuteki(true);
      e->x = -245.0f + 70.0f * static_cast<float>(i % 8);
      e->y = -100.0f + 70.0f * static_cast<float>(i / 8);
      if (engine::SceneObject* ground = e->global_position.Get()) ground->SetLocalPosition({e->x, e->y, 0});
      registry->AddEnemy(e);
      enemies.push_back(e);
    }
    for (int i = 0; i < kBullets; ++i) {
      const float bx = world.random().Range(-320.0f, 320.0f);
      const float by = world.random().Range(-300.0f, 300.0f);
      factory->Create(i % 2 == 0 ? 1000 : 2000, bx, by, 0, nullptr, nullptr, 0);
    }
    world.RunFixedSteps(1);  // the bullets become live
    for (auto* e : enemies)
      circles += static_cast<int>(std::min(e->collision_objects.size(), e->collision_radius.size()));
  }

  engine::World world;
  game::BulletManager* manager = nullptr;
  std::vector<game::EnemyObject*> enemies;
  int circles = 0;  // the enemies' collision circles
};

void BM_HitPassShipped(benchmark::State& state) {
  ShippedField field;
  const long pierces_before = TotalPierces(field.manager);
  const std::uint64_t allocations_before = bench::allocation_count.load();
  const std::uint64_t tests_before = field.manager->PairTests();
  for (auto _ : state) field.manager->HitPass();
  const std::uint64_t allocations = bench::allocation_count.load() - allocations_before;
  const double touches = static_cast<double>(TotalPierces(field.manager) - pierces_before) /
                         static_cast<double>(state.iterations());
  ReportPerStep(state, allocations, touches, PairsPerStep(*field.manager, field.circles, 1));
  ReportPassTests(state, *field.manager, tests_before);
  state.counters["live_bullets"] = static_cast<double>(field.manager->BulletList().size());
}
BENCHMARK(BM_HitPassShipped);

// The same pairs on plain arrays: each bullet's shape as the pass takes it,
// each enemy's circles where the pass puts them, the circle test first and
// then the one filter that refuses here (invincible enemies take no touch).
// The overlaps per step say how many pairs reach the filters.
void BM_HitPassShippedBaseline(benchmark::State& state) {
  ShippedField field;
  struct Circle {
    float x, y, r;
    bool damagable;
  };
  struct Shot {
    game::BulletHitShape shape;
    bool at_enemy;
    const game::MstAttack* row;
  };
  std::vector<Circle> circles;
  for (auto* e : field.enemies) {
    const engine::Vec3 base = e->GetDamagePosition();
    const std::size_t n = std::min(e->collision_objects.size(), e->collision_radius.size());
    for (std::size_t c = 0; c < n; ++c) {
      const engine::SceneObject* marker = e->collision_objects[c].Get();
      const engine::Vec3 offset = marker != nullptr ? marker->LocalPosition() : engine::Vec3{};
      circles.push_back({base.x + offset.x, base.y + offset.y, e->collision_radius[c], false});
    }
  }
  std::vector<Shot> shots;
  for (const auto& ref : field.manager->BulletList()) {
    const game::MstAttack* row = ref->MstBullet();
    if (row == nullptr || ref->state != game::BulletObject::BulletObjectState::CONTROLABLE) continue;
    if (ref->FrameCnt() > row->activeFrame || row->radius == 0.0f) continue;
    const game::BulletHitShape shape = ref->HitShape();
    if (shape.kind == game::BulletHitShape::Kind::None) continue;
    shots.push_back({shape, row->targetEnemy, row});
  }
  // The damagable flag as the enemies answer it for the shots' rows.
  for (std::size_t i = 0, k = 0; i < field.enemies.size(); ++i) {
    const bool damagable = !shots.empty() && field.enemies[i]->IsDamagable(*shots.front().row);
    const std::size_t n =
        std::min(field.enemies[i]->collision_objects.size(), field.enemies[i]->collision_radius.size());
    for (std::size_t c = 0; c < n; ++c) circles[k++].damagable = damagable;
  }
  long overlaps = 0;
  auto step = [&] {
    int hits = 0;
    long over = 0;
    for (const Shot& s : shots) {
      if (!s.at_enemy) continue;
      for (const Circle& c : circles)
        if (game::BulletHitShape::DiamondTouches(s.shape.x, s.shape.y, s.shape.reach, c.x, c.y, c.r)) {
          ++over;
          hits += c.damagable ? 1 : 0;
        }
    }
    overlaps = over;
    return hits;
  };
  const long pierces_before = TotalPierces(field.manager);
  field.manager->HitPass();
  const long pass_touches = TotalPierces(field.manager) - pierces_before;
  const int hits = step();
  if (hits != pass_touches) {
    state.SkipWithError("the baseline does not find the touches the pass finds");
    return;
  }
  const std::uint64_t allocations_before = bench::allocation_count.load();
  for (auto _ : state) {
    int h = step();
    benchmark::DoNotOptimize(h);
  }
  ReportPerStep(state, bench::allocation_count.load() - allocations_before, hits,
                PairsPerStep(*field.manager, field.circles, 1));
  state.counters["overlaps_per_step"] = static_cast<double>(overlaps);
  state.counters["live_bullets"] = static_cast<double>(field.manager->BulletList().size());
}
BENCHMARK(BM_HitPassShippedBaseline);

}  // namespace

BENCHMARK_MAIN();
