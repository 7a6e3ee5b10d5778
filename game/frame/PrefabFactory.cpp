#include "game/frame/PrefabFactory.h"

#include <memory>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleAsset.h"
#include "engine/core/World.h"
#include "game/frame/bundles/AssetBundleLoader.h"

namespace game {

struct PrefabFactory::Arrival {
  bool done = false;
  engine::TemplateRef tmpl;
};

std::string_view PrefabFactory::Directory(PrefabType type) {
  const int n = static_cast<int>(type);
  return n >= 0 && n < kTypeCount ? DirectoryPath[static_cast<std::size_t>(n)] : std::string_view();
}

void PrefabFactory::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
}

namespace {

PrefabFactory* FactoryFor(engine::World& world, std::string_view name, PrefabFactory::PrefabType type) {
  PrefabFactory* factory = PrefabFactory::Instance(world);
  if (factory == nullptr)
    world.log().Error("PrefabFactory: no factory in this world; '" + std::string(name) + "' is not loaded");
  else if (PrefabFactory::Directory(type).empty())
    world.log().Error("PrefabFactory: " + std::to_string(static_cast<int>(type)) + " is not a kind; '" +
                      std::string(name) + "' will not be found");
  return factory;
}

}  // namespace

engine::RoutineId PrefabFactory::CreateFromResource(engine::World& world, std::string_view name,
                                                    PrefabType type, LoadFinishEvent finish) {
  PrefabFactory* factory = FactoryFor(world, name, type);
  if (factory == nullptr) return 0;
  std::string path = "Prefabs/" + std::string(Directory(type)) + std::string(name);
  return factory->StartRoutine(
      factory->LoadFromResource(std::move(path), std::string(name), true, std::move(finish)));
}

engine::RoutineId PrefabFactory::CreateFromAssetBundle(engine::World& world, std::string_view name,
                                                       PrefabType type, LoadFinishEvent finish) {
  PrefabFactory* factory = FactoryFor(world, name, type);
  if (factory == nullptr) return 0;
  return factory->StartRoutine(factory->LoadWithBundles(std::string(name), type, std::move(finish)));
}

void PrefabFactory::Discard(engine::SceneObject* created) {
  if (created != nullptr) created->world().Destroy(created);
}

void PrefabFactory::StopLoad(engine::World& world, engine::RoutineId handle) {
  if (handle != 0) world.StopRoutine(handle);
}

void PrefabFactory::LoadTemplate(engine::World& world, const std::string& name, PrefabType type,
                                 bool built_in, std::function<void(engine::TemplateRef)> done) {
  const std::string dir(Directory(type));
  if (built_in) {
    world.resources().LoadTemplateAsync("Prefabs/" + dir + name, std::move(done));
    return;
  }
  // Runs on the persistent factory when there is one, so that it outlives the
  // scene; otherwise (or while it is inactive, which would refuse the
  // routine and leave done uncalled) on the World alone.
  PrefabFactory* factory = Instance(world);
  if (factory != nullptr && !factory->IsActiveAndEnabled()) factory = nullptr;
  world.StartRoutine(factory, FindTemplate(world, dir, name, std::move(done)));
}

// Delivers the built-in template at path on a later frame, or nothing. A
// path that names no resource is answered without the resource loader's own
// warning: the caller reports the miss in its own words.
engine::Routine PrefabFactory::AwaitTemplate(std::string path, std::shared_ptr<Arrival> arrival) {
  if (world().resources().Exists(path)) {
    world().resources().LoadTemplateAsync(path, [arrival](engine::TemplateRef t) {
      arrival->tmpl = std::move(t);
      arrival->done = true;
    });
    while (!arrival->done) co_await engine::NextFrame();
  } else {
    co_await engine::NextFrame();
    arrival->done = true;
  }
}

// One routine with no routine of its own awaited inside, so that it can run
// with no component as its owner.
engine::Routine PrefabFactory::FindTemplate(engine::World& world, std::string dir, std::string name,
                                            std::function<void(engine::TemplateRef)> done) {
  auto arrival = std::make_shared<Arrival>();
  // The offline copy shipped with the game wins; the bundle is then never asked.
  const std::string offline = "AssetBundleResources/Prefabs/" + dir + name;
  if (world.resources().Exists(offline)) {
    world.resources().LoadTemplateAsync(offline, [arrival](engine::TemplateRef t) {
      arrival->tmpl = std::move(t);
      arrival->done = true;
    });
    while (!arrival->done) co_await engine::NextFrame();
  } else {
    co_await engine::NextFrame();
  }
  if (!arrival->tmpl) {
    if (AssetBundleLoader* loader = AssetBundleLoader::Instance(world)) {
      arrival->done = false;
      engine::Log& log = world.log();
      loader->Load("Prefabs/" + dir, name, [arrival, &log, name](const engine::Bundle* bundle) {
        if (bundle != nullptr) arrival->tmpl = engine::LoadBundleTemplate(*bundle, name, log);
        arrival->done = true;
      });
      // The loader always answers; a loader destroyed first (the run ending) ends the wait.
      while (!arrival->done && AssetBundleLoader::Instance(world) != nullptr) co_await engine::NextFrame();
    }
    if (!arrival->tmpl)
      world.log().Warning("PrefabFactory: template '" + dir + name +
                          "' found neither among the built-in resources nor in a bundle");
  }
  if (done) done(std::move(arrival->tmpl));
}

engine::Routine PrefabFactory::LoadFromResource(std::string path, std::string name, bool report_error,
                                                LoadFinishEvent finish) {
  auto arrival = std::make_shared<Arrival>();
  co_await AwaitTemplate(path, arrival);
  engine::SceneObject* created =
      arrival->tmpl ? world().InstantiateTemplate(arrival->tmpl, nullptr) : nullptr;
  if (created == nullptr && report_error)
    world().log().Info("<color=red>アセット読み込み失敗</color>:" + name);
  if (finish) finish(created);
}

engine::Routine PrefabFactory::LoadWithBundles(std::string name, PrefabType type, LoadFinishEvent finish) {
  auto arrival = std::make_shared<Arrival>();
  // Named, not a temporary of the co_await expression: a lambda temporary
  // there has its captures released twice by the compiler.
  std::function<void(engine::TemplateRef)> arrived = [arrival](engine::TemplateRef t) {
    arrival->tmpl = std::move(t);
  };
  co_await FindTemplate(world(), std::string(Directory(type)), name, std::move(arrived));
  engine::SceneObject* created =
      arrival->tmpl ? world().InstantiateTemplate(arrival->tmpl, nullptr) : nullptr;
  if (finish) finish(created);
}

}  // namespace game
