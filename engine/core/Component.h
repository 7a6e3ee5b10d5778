#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class SceneObject;
class World;

using RoutineId = std::uint64_t;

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

 protected:
  Component() = default;

 private:
  friend class World;
  friend class SceneObject;
  template <class T>
  friend class Ref;
  SceneObject* object_ = nullptr;
  World* world_ = nullptr;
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

}  // namespace engine
