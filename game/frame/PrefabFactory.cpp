#include "game/frame/PrefabFactory.h"

#include <memory>

#include "engine/core/World.h"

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

void PrefabFactory::StopLoad(engine::World& world, engine::RoutineId handle) {
  if (handle != 0) world.StopRoutine(handle);
}

void PrefabFactory::LoadTemplate(engine::World& world, const std::string& name, PrefabType type,
                                 bool built_in, std::function<void(engine::TemplateRef)> done) {
  const std::string dir(Directory(type));
  engine::Resources& res = world.resources();
  if (!built_in) {
    const std::string offline_path = "AssetBundleResources/Prefabs/" + dir + name;
    if (res.Exists(offline_path)) {
      res.LoadTemplateAsync(offline_path, std::move(done));
      return;
    }
    if (auto& source = world.State<PrefabBundleSource>(); source.load) {
      source.load("Prefabs/" + dir, name, std::move(done));
      return;
    }
  }
  res.LoadTemplateAsync("Prefabs/" + dir + name, std::move(done));
}

// Delivers the template at path on a later frame, or nothing. A path that
// names no resource is answered without the resource loader's own warning,
// since a miss among the offline copies is the normal case.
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
  const std::string dir(Directory(type));
  // The offline copy shipped with the game wins; the bundle is then never asked.
  auto local = std::make_shared<Arrival>();
  co_await AwaitTemplate("AssetBundleResources/Prefabs/" + dir + name, local);
  if (local->tmpl) {
    if (engine::SceneObject* created = world().InstantiateTemplate(local->tmpl, nullptr)) {
      if (finish) finish(created);
      co_return;
    }
  }
  auto remote = std::make_shared<Arrival>();
  if (auto& source = world().State<PrefabBundleSource>(); source.load) {
    source.load("Prefabs/" + dir, name, [remote](engine::TemplateRef t) {
      remote->tmpl = std::move(t);
      remote->done = true;
    });
    while (!remote->done) co_await engine::NextFrame();
  } else {
    co_await AwaitTemplate("Prefabs/" + dir + name, remote);
  }
  engine::SceneObject* created = remote->tmpl ? world().InstantiateTemplate(remote->tmpl, nullptr) : nullptr;
  if (created == nullptr)
    world().log().Warning("PrefabFactory: template '" + dir + name +
                          "' found neither among the built-in resources nor in a bundle");
  if (finish) finish(created);
}

}  // namespace game
