#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/reflect/Fields.h"

namespace engine {

class SceneObject;
class World;

// One call of a designer event. target is an object path from the event's
// owner object: "" or "." the owner, ".." its parent, "A/B" a descendant; a
// leading "/" is a path from the scene roots ("/AppBase/DialogRoot"). The
// object actions "SetActive" (arg "true" or "false") and "Destroy" work on
// any object; every other method is a designer action registered with a
// component type (TypeBuilder::Action): the target's components are asked in
// their order, and the first whose type has it runs it.
struct EventCall {
  std::string target;
  std::string method;
  std::string arg;
  static auto Fields() {
    return std::make_tuple(Field("target", &EventCall::target), Field("method", &EventCall::method),
                           Field("arg", &EventCall::arg));
  }
};

// An event configured in template data ({"calls": [...]}) plus the handlers
// code adds at run time. Invoke runs the calls, then the handlers, each in
// the order given. A call that finds no object or no action is a logged error.
class DesignerEvent {
 public:
  std::vector<EventCall> calls;
  static auto Fields() { return std::make_tuple(Field("calls", &DesignerEvent::calls)); }

  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  // Drops the run-time handlers; the designer calls stay.
  void RemoveAllListeners() { listeners_.clear(); }
  void Clear() {
    calls.clear();
    listeners_.clear();
  }
  bool Empty() const { return calls.empty() && listeners_.empty(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(SceneObject& owner) const;
  // The same when the owner may be gone (null): calls with a relative target
  // are then skipped with a logged warning; the rest run.
  void Invoke(World& world, SceneObject* owner) const;

 private:
  std::vector<std::function<void()>> listeners_;
};

// Runs one call from an owner object (see EventCall); false when it found no
// target or no action (logged). Without an owner only root paths resolve.
bool InvokeEventCall(World& world, SceneObject* owner, const EventCall& call);

}  // namespace engine
