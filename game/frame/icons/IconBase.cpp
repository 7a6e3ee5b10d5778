#include "game/frame/icons/IconBase.h"

#include <vector>

#include "engine/core/World.h"

namespace game {

std::string IconBase::GetFullPath(std::string_view child_path, const engine::SceneObject* obj) {
  if (obj == nullptr) return std::string(child_path);
  if (obj->parent() == nullptr) return obj->name() + "/" + std::string(child_path);
  std::vector<const engine::SceneObject*> chain;
  for (const engine::SceneObject* o = obj; o != nullptr; o = o->parent()) chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name();
  }
  if (!child_path.empty()) path += "/" + std::string(child_path);
  return path;
}

std::string IconBase::LogTail(const std::string& path) const {
  return path + "(" + GetFullPath("", &object()) + ")</color>";
}

void IconBase::ReleaseIcon() {
  if (engine::SceneObject* shown = loaded_obj_.Get()) world().Destroy(shown);
  loaded_obj_.Reset();
}

void IconBase::LoadIcon(const std::string& path, PrefabFactory::PrefabType type, OnLoadIconFinish on_finish,
                        OnLoadIconFailed on_failed) {
  engine::Log& log = world().log();
  log.Info("<color=red>LoadIcon Called : " + LogTail(path));
  if (engine::SceneObject* shown = loaded_obj_.Get()) {
    log.Info("<color=red>LoadedObj Destroyed : " + LogTail(path));
    world().Destroy(shown);
  }
  loaded_obj_.Reset();
  if (load_coroutine_ != 0) {
    log.Info("<color=red>LoadCoroutine Stopped : " + LogTail(path));
    PrefabFactory::StopLoad(world(), load_coroutine_);
    load_coroutine_ = 0;
  }
  load_coroutine_ = PrefabFactory::CreateFor(
      *this, path, type,
      [path, on_finish = std::move(on_finish), on_failed = std::move(on_failed)](IconBase& icon,
                                                                                 engine::SceneObject* obj) {
        icon.load_coroutine_ = 0;
        if (obj == nullptr) {  // found nowhere: the icon stays empty
          icon.world().log().Warning("<color=red>Load Failed : " + icon.LogTail(path));
          if (on_failed) on_failed();
          return;
        }
        icon.world().log().Info("<color=red>Load Complete : " + icon.LogTail(path));
        icon.Arrive(obj, on_finish, false);
      },
      PrefabFactory::Source::Bundles);
}

void IconBase::LoadIconResource(const std::string& path, PrefabFactory::PrefabType type,
                                OnLoadIconFinish on_finish) {
  ReleaseIcon();
  PrefabFactory::CreateFor(*this, path, type,
                           [on_finish = std::move(on_finish)](IconBase& icon, engine::SceneObject* obj) {
                             icon.Arrive(obj, on_finish, true);
                           });
}

void IconBase::Arrive(engine::SceneObject* obj, const OnLoadIconFinish& on_finish,
                      bool finish_without_object) {
  if (obj != nullptr) {
    // Two resource loads may both arrive; the icon still shows one object.
    if (engine::SceneObject* shown = loaded_obj_.Get(); shown != nullptr && shown != obj)
      world().Destroy(shown);
    loaded_obj_.Reset(obj);
    obj->SetParent(&object(), false);  // the template's placement, taken relative to the icon
  }
  if (on_finish && (obj != nullptr || finish_without_object)) on_finish();
}

}  // namespace game
