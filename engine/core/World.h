#pragma once
#include <concepts>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentPool.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeSlot.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Files.h"

namespace engine {

// Held by the World, declared apart so that this header stays light; include
// their own headers to use them.
class Settings;
class Resources;
class TypeRegistry;
struct Template;

struct WorldConfig {
  std::filesystem::path resource_dir;  // the runtime resource tree
  std::filesystem::path persistent_dir = Files::DefaultPersistentDir();
  std::filesystem::path cache_dir = Files::DefaultCacheDir();
  std::uint64_t seed = 0;
  bool manual_wall_clock = false;  // tests: a wall clock that moves only when told
  bool echo_log = true;
};

// Work run at a fixed place of every frame by engine modules (tweens,
// animation players, HTTP polling, drawing). Begin work runs first of all,
// before the pending loads (a manual-clock run waits there for its
// transfers).
enum class FrameStage { Late, Poll, Draw, Begin };

// Everything a running game has. There is no global state: two Worlds in one
// process never see each other.
class World {
 public:
  explicit World(WorldConfig config);
  ~World();
  // The end of the World's objects, as its destruction ends them: every tree
  // is destroyed (OnDestroy runs), then the routines and the World-held state
  // in the reverse order of its making. What is left (settings, resources,
  // types) holds nothing that is written anywhere, so a process that ends
  // may skip freeing it. Nothing may run in the World afterwards.
  void Close();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Log& log() { return log_; }
  Settings& settings() { return *settings_; }
  Random& random() { return random_; }
  WallClock& clock() { return *clock_; }
  // The manual wall clock, or null when the World runs on the real clock.
  ManualWallClock* manual_clock() { return manual_clock_; }
  Files& files() { return files_; }
  Resources& resources() { return *resources_; }
  TypeRegistry& types() { return *types_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  const HandleTable& handles() const { return handles_; }
  // Where the components made by SceneObject::AddComponent<T> and from
  // templates live; its counts tell how many are held and how much memory is
  // taken.
  const ComponentPool& component_pool() const { return component_pool_; }
  // Where the scene objects live: made one after another, an instantiated
  // tree's objects lie side by side.
  const ComponentPool& object_pool() const { return object_pool_; }

  // ---- Objects ----
  // Creates an active, empty object (a root when parent is null).
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Builds an object tree from a template, binds its fields, then wakes it.
  // (A template, not an overload: a JSON argument never tries to convert to
  // the Template this header only declares.)
  template <class T>
  requires std::same_as<T, Template> SceneObject* Instantiate(const T& tmpl, SceneObject* parent = nullptr) {
    return InstantiateTemplate(tmpl, parent);
  }
  SceneObject* InstantiateTemplate(const Template& tmpl, SceneObject* parent = nullptr);
  // As above, and the new root remembers the template (SceneObject::Origin),
  // so that Clone can make it again.
  SceneObject* InstantiateTemplate(const std::shared_ptr<const Template>& tmpl,
                                   SceneObject* parent = nullptr);
  // Another tree like source, made afresh from its designer values (not the
  // changes made to source since): the whole template for the root of a
  // shared template's instance, otherwise the subtree of the template or
  // scene file node source was built from, written anywhere in that file, with
  // references resolved inside the copy. Null, logged, for an object made in
  // code or from a tree that no one shares (SceneObject::CanClone).
  SceneObject* Clone(const SceneObject& source, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const nlohmann::json& tree, std::string_view source,
                           SceneObject* parent = nullptr);
  // Takes effect at the end of the frame: OnDisable, OnDestroy, children first.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Destroys at once. Never for an object whose code is running right now.
  void DestroyNow(SceneObject* object);
  // The object's root survives scene loads.
  void KeepAcrossScenes(SceneObject* object);
  // Finds an object by name path from the roots ("AppBase/sound/ch3").
  SceneObject* Find(std::string_view path) const;
  const std::vector<SceneObject*>& roots() const { return roots_; }
  std::size_t ObjectCount() const;

  // ---- Services and World-held state ----
  // One object per type registered as the World's service of that type
  // (engine/core/WorldService.h is the usual way for a component).
  //  - A component service lives as long as its component: the World drops
  //    the entry when the component is destroyed, so no one clears it by hand.
  //  - Setting the same object again is a no-op. Setting a different object
  //    while the present one lives is a programming error (ENGINE_EXPECT):
  //    the present one stays, so everything that already reached it keeps
  //    talking to the one that answers. A present component that is queued
  //    for destruction (itself or its object) is replaced quietly: that is a
  //    controller handing over to its successor within one frame.
  //  - Setting null removes the entry, as ClearService does.
  template <class T>
  T* Service() const {
    const std::size_t slot = TypeSlotOf<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot].service) : nullptr;
  }
  template <class T>
  void SetService(T* service) {
    Component* owner = nullptr;
    if constexpr (std::is_base_of_v<Component, T>) owner = service;
    PutService(TypeSlotOf<T>(), typeid(T), service, owner);
  }
  // Removes the service only when it is still this one.
  template <class T>
  void ClearService(T* service) {
    RemoveService(TypeSlotOf<T>(), service);
  }
  // State that lives as long as the World, made on first use (from the World
  // when T can be made from one).
  template <class T>
  T& State() {
    const std::size_t slot = TypeSlotOf<T>();
    if (slot >= state_.size() || !state_[slot]) {
      std::shared_ptr<void> p;
      if constexpr (std::is_constructible_v<T, World&>)
        p = std::make_shared<T>(*this);
      else
        p = std::make_shared<T>();
      PutState(slot, std::move(p));
    }
    return *static_cast<T*>(state_[slot].get());
  }
  template <class T>
  bool HasState() const {
    const std::size_t slot = TypeSlotOf<T>();
    return slot < state_.size() && state_[slot] != nullptr;
  }

  // ---- Scenes ----
  // Replaces the current scene on a later frame: objects not kept across
  // scenes are destroyed and the scene file's objects created. done runs
  // after the new scene's objects have woken (ok false when no such scene).
  void LoadSceneAsync(std::string name, std::function<void(bool ok)> done = {});
  const std::string& CurrentSceneName() const { return current_scene_; }
  bool SceneLoadPending() const { return !pending_scene_.empty(); }
  // Drops cached templates, and every other asset cache that registered
  // itself (clips, atlases), of entries nobody holds any more.
  void ReleaseUnusedAssets();
  // An asset cache's release of unheld entries; it must live as long as the World.
  void AddAssetReleaser(std::function<int()> release) { asset_releasers_.push_back(std::move(release)); }

  // ---- Frame loop ----
  void Frame(double real_seconds);
  // Manual clock for tests: frames of exactly one fixed step each.
  void RunFrames(int n);
  void RunFixedSteps(int n);
  // Runs frames until pred() holds or max_frames have run; true when it held.
  bool RunUntil(const std::function<bool()>& pred, int max_frames);
  void SetTimeScale(float scale) { time_.time_scale = scale < 0 ? 0.0f : scale; }
  void SetTargetFrameRate(int fps) { time_.target_frame_rate = fps; }
  // Called when the application is paused (true) or resumed (false).
  void SetApplicationPaused(bool paused);
  void AddPauseListener(Component* c, std::function<void(bool)> fn);

  int AddFrameWork(FrameStage stage, std::function<void()> work);
  void RemoveFrameWork(int id);

  // ---- Routines (used through Component) ----
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component* owner);

 private:
  friend class SceneObject;
  friend class Component;
  void Register(SceneObject* o);
  void Register(Component* c);
  void Unregister(Component* c);
  void PutService(std::size_t slot, std::type_index type, void* service, Component* owner);
  void RemoveService(std::size_t slot, const void* service);
  void PutState(std::size_t slot, std::shared_ptr<void> state);
  void RefreshRunnable(Component* c);
  void DropServicesOf(Component* c);
  bool IsBeingDestroyed(const Component* c) const;
  void WakeTree(SceneObject* o);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void DestroyTree(SceneObject* o);
  void RunPendingStarts();
  void RunFixedStep();
  template <int Hook>
  void RunPass();
  void CompactPasses();
  void TickRoutines(Routine::Phase phase);
  void RunFrameWork(FrameStage stage);
  void ReportRoutineFailure(const Component* owner, std::exception_ptr error);
  void CompletePendingLoads();
  void CompleteSceneLoad();
  void FlushDestroys();
  void Compact();
  // owner, when given, holds node's tree: each object built remembers its
  // node and that tree, so that Clone can make it again.
  SceneObject* BuildTree(const nlohmann::json& node, std::string_view source, SceneObject* parent,
                         SceneObject* clone_root, const std::shared_ptr<const Template>& owner,
                         std::vector<std::function<void()>>& deferred);
  SceneObject* InstantiateNode(const nlohmann::json& tree, std::string_view source, SceneObject* parent,
                               const std::shared_ptr<const Template>& owner);
  // BuildTree's part that adds a node's "components" list to o.
  void BuildComponents(const nlohmann::json& comps, SceneObject* o, SceneObject* clone_root,
                       const std::string& where, std::vector<std::function<void()>>& deferred);

  Log log_;
  std::unique_ptr<Settings> settings_;
  Random random_;
  std::unique_ptr<WallClock> clock_;
  ManualWallClock* manual_clock_ = nullptr;
  Files files_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<TypeRegistry> types_;
  Time time_;
  HandleTable handles_;
  // The type names components are added under, each once; index 0 is "".
  std::vector<std::string> component_type_names_{std::string()};
  std::uint32_t InternComponentTypeName(std::string name);
  const std::string& ComponentTypeName(std::uint32_t index) const { return component_type_names_[index]; }

  // The memory of the components and of the objects; declared before the
  // objects, so that it outlives every object and component.
  ComponentPool component_pool_;
  ComponentPool object_pool_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;  // creation order; null once destroyed
  // Components that are active and enabled but have not started, in the
  // order they became so; null once destroyed.
  std::vector<Component*> pending_starts_;
  // One pass list per per-frame hook (FixedUpdate, Update, LateUpdate): the
  // components whose type overrides the hook, in creation order, and beside
  // it the same list with only the runnable ones (started, active and
  // enabled, alive) left in, so that a pass reads one dense array and
  // touches only the components it calls.
  struct HookPass {
    std::vector<Component*> components;  // null once destroyed
    std::vector<Component*> runnable;    // components[i] when it runs, else null
    // The entries in runs, in order, covering them all: a stretch of at
    // least kTypeRunLength entries of one type is a run with that type's
    // runner, the entries between are runs with the plain runner.
    struct Run {
      std::uint32_t begin;
      std::uint32_t end;
      PassRunner runner;
    };
    static constexpr std::uint32_t kTypeRunLength = 8;
    std::vector<Run> runs;
    PassRunner stretch_runner = nullptr;  // the type of the last entries,
    std::uint32_t stretch_begin = 0;      // from this entry on
    bool has_dead = false;
    void AddToRuns(std::uint32_t slot, PassRunner runner, PassRunner plain);
  };
  HookPass passes_[3];
  // Queued by handle: an entry may die before its turn (a child of an object
  // queued first, a component of a destroyed object) and then resolves empty.
  std::vector<HandleTable::Id> destroy_queue_;
  std::vector<HandleTable::Id> component_destroy_queue_;
  bool has_dead_entries_ = false;
  bool building_ = false;

  struct RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine routine;
    bool stopped = false;
  };
  std::vector<RoutineEntry> routines_;
  RoutineId next_routine_id_ = 1;

  struct FrameWork {
    int id;
    FrameStage stage;
    std::function<void()> work;
  };
  std::vector<FrameWork> frame_work_;
  std::vector<std::function<int()>> asset_releasers_;
  int next_frame_work_id_ = 1;
  struct PauseListener {
    Ref<Component> owner;
    std::function<void(bool)> fn;
  };
  std::vector<PauseListener> pause_listeners_;

  // Services and state by the type's slot (TypeSlotOf), no hashing per look-up.
  struct ServiceEntry {
    void* service = nullptr;
    Component* owner = nullptr;  // the component the service is, or null for another object
    std::type_index type = std::type_index(typeid(void));
  };
  std::vector<ServiceEntry> services_;
  std::vector<std::shared_ptr<void>> state_;
  std::vector<std::size_t> state_order_;

  std::string current_scene_;
  std::string pending_scene_;
  std::function<void(bool)> pending_scene_done_;
  double fixed_accumulator_ = 0;
};

}  // namespace engine
