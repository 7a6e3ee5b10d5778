/*
 * Reads reference paths and event calls out of template JSON for the binders that TypeBuilder
 * makes, and checks names as types are registered. Readers run while a component is bound, but
 * CheckEventCalls only queues its work on the context's deferred list, because targets can be
 * looked up only once the whole clone exists. The queued checks then ask the world's TypeRegistry,
 * so component types must be registered before they run.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/codec/JsonRecord.h"
#include "engine/core/Assert.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {

PathRead ReadObjectPath(const nlohmann::json& j, std::string& path, std::string& err) {
  if (j.is_null()) return PathRead::Null;
  if (!j.is_string()) return err = "expected an object path", PathRead::Bad;
  path = j.get<std::string>();
  return PathRead::Read;
}

// Items ahead of a bad one stay in paths, so the result counts only on Read; an empty array is
// Read with no paths, which empties the field's list.
PathRead ReadObjectPaths(const nlohmann::json& j, std::vector<std::string>& paths, std::string& err) {
  if (j.is_null()) return PathRead::Null;
  if (!j.is_array()) return err = "expected a list of object paths", PathRead::Bad;
  for (const auto& item : j) {
    if (!item.is_string()) return err = "expected a list of object paths", PathRead::Bad;
    paths.push_back(item.get<std::string>());
  }
  return PathRead::Read;
}

bool ReadDesignerEvent(const nlohmann::json& j, DesignerEvent& event, std::string& err) {
  return json::Read(j, event, err);
}

void ReportBadActionArg(Component& c, std::string_view action, std::string_view arg, const char* expected) {
  c.world().log().Error("action '" + std::string(action) + "' on '" + c.object().Path() + "' needs " +
                        expected + ", got '" + std::string(arg) + "'");
}

namespace {
bool IsObjectAction(std::string_view method) { return method == "SetActive" || method == "Destroy"; }

// A component whose class is not registered is passed over.
bool ObjectHasAction(const TypeRegistry& types, const SceneObject& o, std::string_view method) {
  for (const auto& c : o.components())
    if (const ComponentType* type = types.Find(*c))
      if (type->FindAction(method)) return true;
  return false;
}
// Walks up the parents, so the clone root itself counts as inside; with a null root nothing does.
bool InClone(const SceneObject* o, const SceneObject* clone_root) {
  for (; o != nullptr; o = o->parent())
    if (o == clone_root) return true;
  return false;
}
}  // namespace

void CheckEventCalls(const DesignerEvent& event, BindContext& ctx) {
  if (ctx.self == nullptr || ctx.deferred == nullptr) return;
  SceneObject* from = ctx.self;
  SceneObject* root = ctx.clone_root;
  for (const EventCall& call : event.calls) {
    if (IsObjectAction(call.method)) continue;
    // The queued check holds its own copies of report and call, so it does not depend on ctx or
    // event later.
    auto report = ctx.report;
    // Once the clone is whole: a target inside it must have the action; a
    // target outside it (a scene path, or above the clone) is checked against
    // every registered type, since it may not exist yet.
    ctx.deferred->push_back([from, root, call, report] {
      const TypeRegistry& types = from->world().types();
      // "/Panel" is not looked up here and goes to the check against all types; "" and "." mean
      // the component's own object.
      const bool absolute = !call.target.empty() && call.target.front() == '/';
      SceneObject* target = nullptr;
      if (!absolute) {
        target = (call.target.empty() || call.target == ".") ? from : from->Find(call.target);
        // Only objects of this clone are known now.
        if (target && !InClone(target, root)) target = nullptr;
      }
      if (target != nullptr) {
        if (!ObjectHasAction(types, *target, call.method))
          report("event call '" + call.method + "': no action of that name on '" + call.target + "'");
      } else if (!types.KnowsAction(call.method)) {
        report("event call '" + call.method + "' to '" + call.target +
               "': no component type has that action");
      }
    });
  }
}

}  // namespace detail

void TypeRegistry::CheckNew(const std::string& name, std::type_index cpp) {
  // A repeated name skips the class check below, but Register still goes on to replace the entry.
  if (!ENGINE_EXPECT(log_, types_.count(name) == 0, "component type '" + name + "' registered twice")) return;
  auto it = by_cpp_type_.find(cpp);
  ENGINE_EXPECT(log_, it == by_cpp_type_.end(),
                "one class registered as two component types ('" +
                    (it == by_cpp_type_.end() ? "" : it->second) + "' and '" + name + "')");
}

// On false, TypeBuilder::Field drops the binder.
bool detail::CheckFieldName(TypeRegistry& registry, const std::string& type, const std::string& field) {
  return ENGINE_EXPECT(registry.log_, field != "type" && field != "enabled",
                       "component type '" + type + "': a designer field may not be named '" + field +
                           "' (a key of every template component)");
}

}  // namespace engine
