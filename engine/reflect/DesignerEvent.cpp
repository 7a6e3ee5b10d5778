#include "engine/reflect/DesignerEvent.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

bool InvokeEventCall(World& world, SceneObject* owner, const EventCall& call) {
  const bool absolute = !call.target.empty() && call.target.front() == '/';
  if (owner == nullptr && !absolute) {
    world.log().Warning("event call '" + call.method + "' to '" + call.target +
                        "' skipped: its owner object is gone");
    return false;
  }
  const std::string from = owner ? owner->Path() : std::string("(gone)");
  SceneObject* target = nullptr;
  if (absolute)
    target = world.Find(std::string_view(call.target).substr(1));
  else if (call.target.empty() || call.target == ".")
    target = owner;
  else
    target = owner->Find(call.target);
  if (target == nullptr) {
    world.log().Error("event call '" + call.method + "' from '" + from + "': no object at '" + call.target +
                      "'");
    return false;
  }
  if (call.method == "SetActive") {
    target->SetActive(call.arg != "false" && call.arg != "0");
    return true;
  }
  if (call.method == "Destroy") {
    world.Destroy(target);
    return true;
  }
  // By index: an action may add components to the object.
  for (std::size_t i = 0; i < target->components().size(); ++i) {
    Component* c = target->components()[i].get();
    if (c->IsBeingDestroyed()) continue;
    if (const ComponentType* type = world.types().Find(*c))
      if (const ActionBinder* action = type->FindAction(call.method)) {
        action->run(*c, call.arg);
        return true;
      }
  }
  world.log().Error("event call from '" + from + "': no action '" + call.method + "' on '" + target->Path() +
                    "'");
  return false;
}

void DesignerEvent::Invoke(SceneObject& owner) const { Invoke(owner.world(), &owner); }

void DesignerEvent::Invoke(World& world, SceneObject* owner) const {
  // Copies: a handler may change this event or destroy its owner's object.
  const std::vector<EventCall> calls_now = calls;
  const std::vector<std::function<void()>> listeners_now = listeners_;
  const Ref<SceneObject> owner_ref(owner);
  for (const EventCall& call : calls_now) InvokeEventCall(world, owner_ref.Get(), call);
  for (const auto& fn : listeners_now)
    if (fn) fn();
}

}  // namespace engine
