// The components of a template or scene node, each made from its registered
// type and its designer fields bound from JSON: the part of the World's tree
// building (WorldBuild.cpp) that compiles the binding code.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/JsonRead.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

std::string EntryName(std::string_view list, std::size_t index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

}  // namespace

// A component entry that is not an object, or whose "type" is not a string
// or names no registered type, is logged and skipped; an unknown or
// malformed field is logged and the others are bound.
void World::BuildComponents(const nlohmann::json& comps, SceneObject* o, SceneObject* clone_root,
                            const std::string& where, std::vector<std::function<void()>>& deferred) {
  for (std::size_t i = 0; i < comps.size(); ++i) {
    const nlohmann::json& cj = comps[i];
    if (!cj.is_object()) {
      CheckJsonKind(cj, JsonKind::Object, log_, where, EntryName("components", i));
      continue;
    }
    std::string type_name;
    if (auto t = cj.find("type"); t != cj.end()) {
      if (!t->is_string()) {
        CheckJsonKind(*t, JsonKind::String, log_, where, EntryName("components", i) + ".type");
        continue;
      }
      type_name = t->get<std::string>();
    }
    const ComponentType* type = types_->Find(type_name);
    if (type == nullptr) {
      log_.Error(where + ": unknown component type '" + type_name + "'");
      continue;
    }
    Component* c = o->AddComponent(type->create(*this), type_name);
    const std::string cwhere = where + ": component '" + type_name + "'";
    BindContext ctx;
    ctx.self = o;
    ctx.clone_root = clone_root;
    ctx.deferred = &deferred;
    ctx.report = [this, cwhere](const std::string& msg) { log_.Error(cwhere + ": " + msg); };
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (CheckJsonKind(*it, JsonKind::Boolean, log_, cwhere, "enabled")) c->enabled_ = it->get<bool>();
        continue;
      }
      const FieldBinder* field = type->FindField(it.key());
      if (field == nullptr) {
        log_.Error(cwhere + ": unknown field '" + it.key() + "'");
        continue;
      }
      std::string err;
      if (!field->bind(*c, it.value(), ctx, err)) log_.Error(cwhere + ": field '" + it.key() + "': " + err);
    }
    RefreshRunnable(c);
  }
}

}  // namespace engine
