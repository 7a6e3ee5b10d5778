#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

class Component;
// Runs one hook on entries [begin, end) of a pass's list of runnable
// components (null entries are skipped): a type's runner on entries all of
// that type, the plain runner on any. The list is passed whole, not as a
// pointer, because a hook may add components, and the list may move while
// the run goes on.
using PassRunner = void (*)(const std::vector<Component*>& runnable, std::size_t begin, std::size_t end);

// What the World needs to know of a component's type: which hooks it
// overrides, the size class of its storage, and for each hook it overrides a
// runner that calls that type's own hook directly (not through the table of
// virtual functions, so a small hook is inlined into the loop). A pass hands
// each long stretch of neighbouring entries of one type to that type's runner.
struct ComponentKind {
  std::uint8_t hooks;
  std::uint16_t pool_class;  // size class in the World's ComponentPool; 0 on the heap
  PassRunner run[3];         // by hook: FixedUpdate, Update, LateUpdate
};
// The kind of a component made as exactly T (in the World's storage when
// Pooled); defined below Component.
template <class T, bool Pooled>
constexpr const ComponentKind* KindOf();

// The kind of a component made without Make or MakeIn (plain new): it takes
// part in every pass and its hooks are called through the virtual table.
extern const ComponentKind kPlainComponentKind;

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
    static_cast<Component*>(c.get())->kind_ = KindOf<T, false>();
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
      base->kind_ = KindOf<T, true>();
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
  // index into the World's table of names, and the flags are bits of one byte.
  SceneObject* object_ = nullptr;
  World* world_ = nullptr;
  const ComponentKind* kind_ = &kPlainComponentKind;
  HandleTable::Id handle_{};
  std::uint32_t hook_slot_[3] = {};   // place in each hook's pass list the type takes part in
  std::uint32_t registry_index_ = 0;  // place in the World's update list
  std::uint32_t type_name_ = 0;       // in the World's component type names; 0 is ""
  std::uint16_t service_count_ = 0;   // World service entries that point at this component
  bool pending_start_ : 1 = false;    // in the World's list of components waiting for Start
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool enable_called_ : 1 = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ : 1 = false;
  bool pending_destroy_ : 1 = false;  // queued by World::Destroy for the end of the frame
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

namespace detail {
template <class T, int Hook>
void CallHook(T* c) {
  // The type's own hook, called by name when it can be: the component was
  // made as exactly T, so T's hook is the one the virtual call would find.
  // A hook T keeps private is called through the table.
  if constexpr (Hook == 0) {
    if constexpr (requires(T * t) { t->T::FixedUpdate(); })
      c->T::FixedUpdate();
    else
      static_cast<Component*>(c)->FixedUpdate();
  } else if constexpr (Hook == 1) {
    if constexpr (requires(T * t) { t->T::Update(); })
      c->T::Update();
    else
      static_cast<Component*>(c)->Update();
  } else {
    if constexpr (requires(T * t) { t->T::LateUpdate(); })
      c->T::LateUpdate();
    else
      static_cast<Component*>(c)->LateUpdate();
  }
}

template <class T, int Hook>
void RunHookOf(const std::vector<Component*>& runnable, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    Component* c = runnable[i];
    if (c == nullptr) continue;
    CallHook<T, Hook>(static_cast<T*>(c));
  }
}

template <class T, int Hook>
constexpr PassRunner RunnerOf() {
  if constexpr ((HooksOf<T>() & (1u << Hook)) != 0)
    return &RunHookOf<T, Hook>;
  else
    return nullptr;  // not in that pass
}
}  // namespace detail

template <class T, bool Pooled>
inline constexpr ComponentKind kKindOf = {
    HooksOf<T>(),
    Pooled ? ComponentPool::ClassOf(sizeof(T)) : std::uint16_t{0},
    {detail::RunnerOf<T, 0>(), detail::RunnerOf<T, 1>(), detail::RunnerOf<T, 2>()},
};

template <class T, bool Pooled>
constexpr const ComponentKind* KindOf() {
  return &kKindOf<T, Pooled>;
}

}  // namespace engine
