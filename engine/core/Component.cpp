#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

const Time* RoutineTimeOf(const Component& c) { return &c.world().time(); }
const HandleTable& HandleTableOf(const Component& c) { return c.world().handles(); }
const HandleTable& HandleTableOf(const SceneObject& o) { return o.world().handles(); }

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  world_->RefreshRunnable(this);
  if (!object_->activeInHierarchy() || destroyed_) return;
  if (on)
    world_->ActivateComponent(this);
  else
    world_->DeactivateComponent(this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) { return world_->StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { world_->StopRoutine(id); }
void Component::StopAllRoutines() { world_->StopRoutines(this); }

}  // namespace engine
