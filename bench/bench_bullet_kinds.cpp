// One fixed step (a whole frame: steps, pictures, transforms, the draw list)
// of 300 live bullets: the twelve special kinds (25 each, from their shipped
// templates, each with a picture track) with ten fan emitters counting their
// schedules, beside 300 plain bullets of a shipped CommonBullet template. Both fields hold
// their bullets in place (speeds 0, phases that do not end), so every step
// does the same work; the ratio of the two is the cost of the kinds' own
// steps, their tracks and the emitters. Heap allocations per step are
// counted by this program's operator new.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/resource/Template.h"
#include "game/GameSetup.h"
#include "game/battle/bullets/BulletCreater.h"
#include "game/battle/bullets/BulletFactory.h"
#include "game/battle/bullets/BulletManager.h"
#include "game/battle/bullets/CommonBullet.h"
#include "game/battle/bullets/WaitAndFallBullet.h"
#include "game/data/BattleState.h"
#include "game/data/MasterAccess.h"
#include "game/frame/SpriteAtlasLoader.h"

namespace {

constexpr int kBullets = 300;
constexpr int kEmitters = 10;
constexpr int kPlain = 1;
constexpr int kPlainTemplate = 1000;  // a shipped CommonBullet template

// The shipped template of each kind, with what keeps it in place and in its
// longest phase for the whole run.
struct Kind {
  int attack_id;
  nlohmann::json hold;
};
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {130001, {{"refrect_max", 0}}},
      {130002, {{"curve_max", 1e9}}},
      {130003, {{"satellite_frame", 120}}},
      {130004, {{"destination_frame", 1000000000}}},
      {130005, {{"division_frame", 1000000000}}},
      {130006, {{"stop_frame", 1e9}}},
      {120104, {}},
      {130007, {{"drop_frame", 1000000000}}},
      {130008, {}},
      {120105, {}},
      {120207, {{"creatable_speed", -1.0}}},
      {101092, {{"stop_frame", 1e9}}},
  };
  return kinds;
}

nlohmann::json ReadTemplate(int attack_id) {
  char name[32];
  std::snprintf(name, sizeof(name), "Bullet%06d.json", attack_id);
  std::ifstream in(std::string(BENCH_RESOURCE_DIR) + "/Prefabs/Bullet/" + name);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) std::abort();
  return j;
}

// The node of a template's tree that carries its picture (the root itself in
// a one-node bullet), with its path from the root; null when none has one.
nlohmann::json* PictureNode(nlohmann::json& node, std::string& path) {
  for (const auto& c : node["components"])
    if (c["type"] == "SpriteRenderer") return &node;
  for (auto& child : node["children"]) {
    std::string below = child["name"].get<std::string>();
    if (nlohmann::json* found = PictureNode(child, below)) {
      path = path == "." ? below : path + "/" + below;
      return found;
    }
  }
  return nullptr;
}

// A picture track of three cells on the built-in bullet atlas, on the
// template's picture node.
void AddTrack(nlohmann::json& tree) {
  std::string path = ".";
  nlohmann::json* node = PictureNode(tree, path);
  if (node == nullptr) std::abort();
  tree["components"][0]["anime_controller"] = path;
  (*node)["components"].push_back(
      {{"type", "BulletAnimeController"}, {"sprite", "."}, {"animes", {"Track"}}, {"atlas_name", "bullet"}});
  (*node)["children"] = nlohmann::json::array(
      {{{"name", "Track"},
        {"components",
         {{{"type", "BulletAnimator"},
           {"anime_sprite_names", {"bullet_120207_01", "bullet_120207_02", "bullet_120207_03"}},
           {"anime_frames", {4, 4, 4}}}}}}});
}

struct Field {
  explicit Field(bool kinds) : world(bench::QuietConfig(11)) {
    if (!game::SetupGameWorld(world, {})) std::abort();
    world.State<game::BattleState>().state = game::BattleState::STATE::CONTROLABLE;
    // Rows that live for the whole run and touch nothing.
    nlohmann::json rows = nlohmann::json::array();
    auto row = [](int id) {
      return nlohmann::json{
          {"mst_id", id},  {"attacktype", 0}, {"activeFrame", 1000000000}, {"residualFrame", 1000000000},
          {"radius", 0.0}, {"spvalue", 1.0}};
    };
    rows.push_back(row(kPlain));
    for (const Kind& k : Kinds()) rows.push_back(row(k.attack_id));
    game::MasterAccess(world).SetMaster("MstAttack", rows.dump());

    engine::SceneObject* sys = world.CreateObject("Bullets");
    manager = sys->AddComponent<game::BulletManager>();
    factory = sys->AddComponent<game::BulletFactory>();
    sys->AddComponent<game::SpriteAtlasLoader>();
    manager->familiar_source = [](std::vector<game::BattleCharObject*>&) {};
    manager->enemy_source = [](std::vector<game::BattleCharObject*>&) {};
    if (kinds) {
      for (const Kind& k : Kinds()) {
        nlohmann::json tree = ReadTemplate(k.attack_id);
        for (auto& [field, value] : k.hold.items()) tree["components"][0][field] = value;
        AddTrack(tree);
        auto tmpl = std::make_shared<engine::Template>();
        tmpl->path = "bench/kind" + std::to_string(k.attack_id);
        tmpl->tree = tree;
        factory->AddTemplate(k.attack_id, tmpl);
      }
    } else {
      // The shipped plain bullet: the same nodes and picture as the kinds.
      auto tmpl = std::make_shared<engine::Template>();
      tmpl->path = "bench/plain";
      tmpl->tree = ReadTemplate(kPlainTemplate);
      factory->AddTemplate(kPlain, tmpl);
    }
    factory->SetDisactivePoolBullet();
    for (int i = 0; i < kBullets; ++i) {
      const int id = kinds ? Kinds()[static_cast<std::size_t>(i) % Kinds().size()].attack_id : kPlain;
      const float bx = world.random().Range(-250.0f, 250.0f);
      const float by = world.random().Range(-250.0f, 250.0f);
      game::BulletObject* b = factory->Create(id, bx, by, 100, nullptr, nullptr, 0);
      if (auto* fall = dynamic_cast<game::WaitAndFallBullet*>(b)) fall->SetWaitFrame(1000000000);
      if (auto* c = dynamic_cast<game::CommonBullet*>(b)) c->SetFirstSpeed(0);
    }
    if (kinds)
      for (int i = 0; i < kEmitters; ++i) {
        auto* e = world.CreateObject("Emitter")->AddComponent<game::BulletCreater>();
        e->bullet_mst_id = kPlain;
        e->create_interval = 1000000000;
        e->delay = 999999999;
      }
    world.RunFrames(3);  // every bullet and emitter has started; the atlas is loaded
    if (manager->BulletList().size() != static_cast<std::size_t>(kBullets)) std::abort();
  }

  engine::World world;
  game::BulletManager* manager = nullptr;
  game::BulletFactory* factory = nullptr;
};

void Run(benchmark::State& state, bool kinds) {
  Field field(kinds);
  const std::uint64_t allocations_before = bench::allocation_count.load();
  for (auto _ : state) field.world.RunFixedSteps(1);
  const auto steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::allocation_count.load() - allocations_before) / steps;
  state.counters["live_bullets"] = static_cast<double>(field.manager->BulletList().size());
  state.SetItemsProcessed(state.iterations() * kBullets);
}

void BM_BulletKindsStep(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_BulletKindsStep);

void BM_PlainBulletsStep(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_PlainBulletsStep);

}  // namespace

BENCHMARK_MAIN();
