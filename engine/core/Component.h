#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/ComponentPool.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class SceneObject;
class World;

using RoutineId = std::uint64_t;

// The per-frame hooks a component type overrides. The World runs a hook's
// pass only over the components whose type overrides it, so an empty default
// hook costs nothing per frame.
enum ComponentHook : std::uint8_t {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kAllHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate,
};
template <class T>
constexpr std::uint8_t HooksOf();

// Behaviour attached to one scene object. Every hook is empty by default.
// Awake runs when the object is created active (or first activated), OnEnable
// each time it becomes active and enabled, Start before its first Update or
// FixedUpdate; OnDisable and OnDestroy at the end. Hooks run in creation
// order, parents before children, components in their order on the object.
class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  SceneObject& object() const { return *object_; }
  World& world() const { return *world_; }
  // The type name it was added under ("" for none); kept by the World.
  const std::string& TypeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Starts a routine owned by this component: it stops when the component is
  // disabled or destroyed. The routine has already run its first part.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  HandleTable::Id handle() const { return handle_; }
  bool IsBeingDestroyed() const { return destroyed_; }

  // Makes a component on the heap that takes part in the passes of the
  // hooks T overrides. The type registry makes components this way; a
  // component made otherwise (plain new) takes part in all.
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component*>(c.get())->hooks_ = HooksOf<T>();
    return c;
  }
  // As Make, in the World's component storage (ComponentPool), beside the
  // components made before it: SceneObject::AddComponent<T> makes components
  // this way. A component too large for the pool is made on the heap. The
  // component must be attached to an object of that World, and dies with it.
  template <class T, class... Args>
  static std::unique_ptr<T> MakeIn(World& world, Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(alignof(T) <= 16, "components are at most 16-byte aligned");
    constexpr std::uint16_t size_class = ComponentPool::ClassOf(sizeof(T));
    if constexpr (size_class == 0) {
      return Make<T>(std::forward<Args>(args)...);
    } else {
      ComponentPool& pool = PoolOf(world);
      void* block = pool.Allocate(size_class);
      T* made = nullptr;
      try {
        made = ::new (block) T(std::forward<Args>(args)...);
      } catch (...) {
        pool.Free(block, size_class);
        throw;
      }
      auto* base = static_cast<Component*>(made);
      base->hooks_ = HooksOf<T>();
      base->pool_class_ = size_class;
      base->world_ = &world;
      return std::unique_ptr<T>(made);
    }
  }

  // Deleting a component (through its unique_ptr) returns its memory where
  // it came from: the World's pool for one made by MakeIn, else the heap.
  // Over-aligned component types are refused at compile time.
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void* operator new(std::size_t size, std::align_val_t alignment) = delete;
  static void operator delete(void* block) noexcept { ::operator delete(block); }
  static void operator delete(Component* c, std::destroying_delete_t) noexcept;

 protected:
  Component() = default;

 private:
  friend class World;
  friend class SceneObject;
  template <class T>
  friend class Ref;
  static ComponentPool& PoolOf(World& world);
  // Laid out without holes in one 64-byte line, so that a pass over many
  // small components reads as few lines as it can: the type name is an
  // index into the World's table of names, and the flags come last.
  SceneObject* object_ = nullptr;
  World* world_ = nullptr;
  HandleTable::Id handle_{};
  std::uint32_t hook_slot_[3] = {};   // place in each hook's pass list the type takes part in
  std::uint32_t registry_index_ = 0;  // place in the World's update list
  std::uint32_t type_name_ = 0;       // in the World's component type names; 0 is ""
  std::uint8_t hooks_ = kAllHooks;
  bool pending_start_ = false;    // in the World's list of components waiting for Start
  std::uint16_t pool_class_ = 0;  // size class in the World's ComponentPool; 0 on the heap
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_called_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool pending_destroy_ = false;     // queued by World::Destroy for the end of the frame
  std::uint16_t service_count_ = 0;  // World service entries that point at this component
};

static_assert(sizeof(void*) != 8 || sizeof(Component) == 64, "a component's own part fills one 64-byte line");

namespace detail {
// Whether T (or a base between T and Component) declares the hook: the
// address of a hook T does not declare has Component's member pointer type.
// A hook T hides from view (private) counts as overridden.
template <class T, auto Pointer>
constexpr bool Overrides() {
  return !std::is_same_v<decltype(Pointer), void (Component::*)()>;
}
}  // namespace detail

template <class T>
constexpr std::uint8_t HooksOf() {
  std::uint8_t hooks = 0;
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (detail::Overrides<T, &T::FixedUpdate>()) hooks |= kHookFixedUpdate;
  } else {
    hooks |= kHookFixedUpdate;
  }
  if constexpr (requires { &T::Update; }) {
    if constexpr (detail::Overrides<T, &T::Update>()) hooks |= kHookUpdate;
  } else {
    hooks |= kHookUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (detail::Overrides<T, &T::LateUpdate>()) hooks |= kHookLateUpdate;
  } else {
    hooks |= kHookLateUpdate;
  }
  return hooks;
}

}  // namespace engine
