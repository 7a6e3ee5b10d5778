#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

const Time* RoutineTimeOf(const Component& c) { return &c.world().time(); }
const HandleTable& HandleTableOf(const Component& c) { return c.world().handles(); }
const HandleTable& HandleTableOf(const SceneObject& o) { return o.world().handles(); }

ComponentPool& Component::PoolOf(World& world) { return world.component_pool_; }

const std::string& Component::TypeName() const {
  static const std::string kNone;
  return world_ != nullptr ? world_->ComponentTypeName(type_name_) : kNone;
}

// The block starts at the most derived object, which is not where the
// Component starts when Component is not the first base; the block's World
// and size class are read before the object is gone.
void Component::operator delete(Component* c, std::destroying_delete_t) noexcept {
  void* block = dynamic_cast<void*>(c);
  const std::uint16_t size_class = c->kind_->pool_class;
  World* world = c->world_;
  c->~Component();
  if (size_class != 0)
    world->component_pool_.Free(block, size_class);
  else
    ::operator delete(block);
}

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
