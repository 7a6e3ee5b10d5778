#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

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
  const std::string& TypeName() const { return type_name_; }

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

  // Makes a component that takes part in the passes of the hooks T
  // overrides. SceneObject::AddComponent<T> and the type registry make
  // components this way; a component made otherwise takes part in all.
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component*>(c.get())->hooks_ = HooksOf<T>();
    return c;
  }

 protected:
  Component() = default;

 private:
  friend class World;
  friend class SceneObject;
  template <class T>
  friend class Ref;
  SceneObject* object_ = nullptr;
  World* world_ = nullptr;
  std::uint8_t hooks_ = kAllHooks;
  bool pending_start_ = false;       // in the World's list of components waiting for Start
  std::uint32_t hook_slot_[3] = {};  // place in each hook's pass list the type takes part in
  HandleTable::Id handle_{};
  std::string type_name_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_called_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool pending_destroy_ = false;     // queued by World::Destroy for the end of the frame
  std::uint16_t service_count_ = 0;  // World service entries that point at this component
  std::size_t registry_index_ = 0;   // place in the World's update list
};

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
