#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/frame/PrefabFactory.h"

namespace game {

// An icon: shows one display object, loaded by name and kind, as its child.
// A new load replaces the shown object at once (the icon is empty until the
// new one arrives) and cancels a load still pending. An object that arrives
// for an icon destroyed meanwhile is destroyed, and no finish or failure step
// runs.
class IconBase : public engine::Component {
 public:
  // Run after an object has been placed under the icon.
  using OnLoadIconFinish = std::function<void()>;
  // Run when a load ended without an object.
  using OnLoadIconFailed = std::function<void()>;

  // Shows path of kind type from the bundles (built-in offline copies first).
  // When the object is found nowhere the icon stays empty, the failure is
  // logged with the path and the icon's place, and on_failed runs instead of
  // on_finish.
  void LoadIcon(const std::string& path, PrefabFactory::PrefabType type, OnLoadIconFinish on_finish,
                OnLoadIconFailed on_failed = {});
  // The same from the built-in resources only; on_finish runs even when
  // nothing arrived. A pending LoadIcon is not cancelled by it.
  void LoadIconResource(const std::string& path, PrefabFactory::PrefabType type, OnLoadIconFinish on_finish);
  // Destroys the shown object, if any, and forgets it.
  void ReleaseIcon();

  // The scene path of obj for the log lines: the names from the root down to
  // obj joined by "/", then "/" and child_path when child_path is not empty;
  // an object without a parent gives its name, "/" and child_path.
  static std::string GetFullPath(std::string_view child_path, const engine::SceneObject* obj);

  engine::SceneObject* LoadedObj() const { return loaded_obj_.Get(); }
  bool IsLoading() const { return load_coroutine_ != 0; }
  int MstId() const { return mst_id_; }

 protected:
  int mst_id_ = 0;

 private:
  void Arrive(engine::SceneObject* obj, const OnLoadIconFinish& on_finish, bool finish_without_object);
  std::string LogTail(const std::string& path) const;

  engine::Ref<engine::SceneObject> loaded_obj_;
  engine::RoutineId load_coroutine_ = 0;
};

// An icon that only has to know whether its one picture (a banner or a
// background) has arrived at least once (nothing clears that flag), and
// whether its latest load has ended, with the picture or without it (a
// caller that waits for the picture waits for this).
class LoadedFlagIcon : public IconBase {
 public:
  bool IsLoaded() const { return is_loaded_; }
  bool IsDone() const { return is_done_; }

 protected:
  void LoadById(int id, const std::string& name, PrefabFactory::PrefabType type) {
    mst_id_ = id;
    is_done_ = false;
    LoadIcon(
        name, type,
        [this] {
          is_loaded_ = true;
          is_done_ = true;
        },
        [this] { is_done_ = true; });
  }

 private:
  bool is_loaded_ = false;
  bool is_done_ = false;
};

}  // namespace game
