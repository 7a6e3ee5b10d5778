// The World's object trees built from JSON: template and scene nodes become
// objects with their components. Kept apart from the frame loop so that the
// JSON code compiles in a file of its own; the World's making and its
// resource loads are in WorldMaking.cpp, the scene files in WorldSceneLoad.cpp.
#include <functional>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "engine/core/JsonRead.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "engine/resource/Template.h"

namespace engine {

namespace {

// Objects nest at most this many levels in the scene, a root being level 1,
// so that building, waking and destroying a tree (each one call per level)
// stay shallow whatever a template holds.
constexpr int kMaxObjectDepth = 128;

std::string EntryName(std::string_view list, std::size_t index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

// The trees being expanded by the builds in progress, outermost first: the
// source of each Instantiate, then each nested template under it. A nested
// template already in the chain is a cycle.
struct TemplateChain {
  std::vector<std::string> names;
};

// Holds a name on the chain for the duration of one tree's build.
class ChainLink {
 public:
  ChainLink(TemplateChain& chain, std::string name) : chain_(chain) {
    chain_.names.push_back(std::move(name));
  }
  ~ChainLink() { chain_.names.pop_back(); }
  ChainLink(const ChainLink&) = delete;
  ChainLink& operator=(const ChainLink&) = delete;

 private:
  TemplateChain& chain_;
};

}  // namespace

// Every key is read for its JSON kind: a key of the wrong kind is logged with
// the source, the object's path and the key, and its default is used; a
// component or child entry that is not an object is logged and skipped. A
// node with "template" takes the named template's tree and overrides its
// name, tag, layer, active flag and transform with its own keys. A node that
// would nest deeper than kMaxObjectDepth, or whose template is already being
// expanded around it (a cycle), is logged and skipped with its subtree.
SceneObject* World::BuildTree(const nlohmann::json& node, std::string_view source, SceneObject* parent,
                              SceneObject* clone_root, const TemplateRef& owner,
                              std::vector<std::function<void()>>& deferred) {
  int depth = 1;
  for (const SceneObject* p = parent; p != nullptr; p = p->parent_) ++depth;
  if (depth > kMaxObjectDepth) {
    log_.Error(std::string(source) + ": object '" + parent->Path() + "': children nested deeper than " +
               std::to_string(kMaxObjectDepth) + " levels are skipped");
    return nullptr;
  }
  const nlohmann::json* tree = &node;
  TemplateRef nested;
  std::optional<ChainLink> link;
  const nlohmann::json* bad_template = nullptr;
  if (auto it = node.find("template"); it != node.end()) {
    if (!it->is_string()) {
      bad_template = &*it;
    } else {
      const std::string& name = it->get_ref<const std::string&>();
      TemplateChain& chain = State<TemplateChain>();
      if (auto first = std::find(chain.names.begin(), chain.names.end(), name); first != chain.names.end()) {
        std::string cycle;
        for (auto n = first; n != chain.names.end(); ++n) cycle += *n + " -> ";
        log_.Error(std::string(source) +
                   (parent ? ": under object '" + parent->Path() + "'" : std::string()) +
                   ": template cycle " + cycle + name + "; the object is skipped");
        return nullptr;
      }
      nested = resources_->LoadTemplate(name);
      if (!nested) {
        log_.Error(std::string(source) + ": nested template '" + name + "' not found");
        return nullptr;
      }
      tree = &nested->tree;
      link.emplace(chain, name);
    }
  }
  // The name is checked once the object exists, so that a fault names the
  // path the object ends up with.
  std::string name = "Object";
  const nlohmann::json* bad_name = nullptr;
  auto take_name = [&](const nlohmann::json& j) {
    if (!j.is_object()) return;
    auto it = j.find("name");
    if (it == j.end()) return;
    if (it->is_string())
      name = it->get<std::string>();
    else
      bad_name = &*it;
  };
  if (tree != &node) take_name(*tree);
  take_name(node);
  SceneObject* o = CreateObject(name, parent);
  if (clone_root == nullptr) clone_root = o;
  if (owner != nullptr) {
    o->source_tree_ = owner;
    o->source_node_ = &node;
  }
  const std::string where = std::string(source) + ": object '" + o->Path() + "'";
  if (bad_template) CheckJsonKind(*bad_template, JsonKind::String, log_, where, "template");
  if (bad_name) CheckJsonKind(*bad_name, JsonKind::String, log_, where, "name");

  // A key of the nested template's tree, then the node's own over it.
  auto read = [&]<class T>(std::string_view key, T fallback) {
    if (tree != &node) fallback = ReadJson<T>(*tree, key, std::move(fallback), log_, where);
    return ReadJson<T>(node, key, std::move(fallback), log_, where);
  };
  auto read_transform = [&](const nlohmann::json& t) {
    std::string err;
    if (auto p = t.find("position"); p != t.end()) {
      Vec3 v = o->LocalPosition();
      if (json::Read(*p, v, err))
        o->SetLocalPosition(v);
      else
        log_.Error(where + ": position: " + err);
    }
    if (auto s = t.find("scale"); s != t.end()) {
      Vec3 v = o->LocalScale();
      if (json::Read(*s, v, err))
        o->SetLocalScale(v);
      else
        log_.Error(where + ": scale: " + err);
    }
    o->SetLocalRotation(
        ReadJson<float>(t, "rotation", o->LocalRotation(), log_, where, "transform.rotation"));
  };
  if (tree != &node)
    if (const auto* t = FindJson(*tree, "transform", JsonKind::Object, log_, where)) read_transform(*t);
  if (const auto* t = FindJson(node, "transform", JsonKind::Object, log_, where)) read_transform(*t);
  o->tag = read("tag", std::string());
  o->layer = read("layer", 0);
  const bool active = read("active", true);
  o->active_self_ = active;
  o->active_in_hierarchy_ = active && (parent ? parent->active_in_hierarchy_ : true);

  if (const auto* comps = FindJson(*tree, "components", JsonKind::List, log_, where))
    BuildComponents(*comps, o, clone_root, where, deferred);
  if (const auto* kids = FindJson(*tree, "children", JsonKind::List, log_, where)) {
    for (std::size_t i = 0; i < kids->size(); ++i) {
      const nlohmann::json& child = (*kids)[i];
      if (!child.is_object()) {
        CheckJsonKind(child, JsonKind::Object, log_, where, EntryName("children", i));
        continue;
      }
      BuildTree(child, source, o, clone_root, nested ? nested : owner, deferred);
    }
  }
  return o;
}

SceneObject* World::Instantiate(const nlohmann::json& tree, std::string_view source, SceneObject* parent) {
  return InstantiateNode(tree, source, parent, nullptr);
}

SceneObject* World::InstantiateNode(const nlohmann::json& tree, std::string_view source, SceneObject* parent,
                                    const TemplateRef& owner) {
  if (!tree.is_object()) {
    log_.Error(std::string(source) + ": template is not an object");
    return nullptr;
  }
  const bool was_building = building_;
  building_ = true;
  std::vector<std::function<void()>> deferred;
  SceneObject* root = nullptr;
  {
    const ChainLink link(State<TemplateChain>(), std::string(source));
    root = BuildTree(tree, source, parent, nullptr, owner, deferred);
  }
  for (auto& bind : deferred) bind();
  building_ = was_building;
  if (root && !building_) WakeTree(root);
  return root;
}

SceneObject* World::InstantiateTemplate(const Template& tmpl, SceneObject* parent) {
  return Instantiate(tmpl.tree, tmpl.path, parent);
}

SceneObject* World::InstantiateTemplate(const std::shared_ptr<const Template>& tmpl, SceneObject* parent) {
  if (tmpl == nullptr) return nullptr;
  SceneObject* root = InstantiateNode(tmpl->tree, tmpl->path, parent, tmpl);
  if (root != nullptr) root->origin_ = tmpl;
  return root;
}

SceneObject* World::Clone(const SceneObject& source, SceneObject* parent) {
  if (source.origin_ != nullptr) return InstantiateTemplate(source.origin_, parent);
  if (source.source_node_ == nullptr) {
    log_.Error("cannot clone object '" + source.Path() +
               "': it was not built from a shared template or a scene file");
    return nullptr;
  }
  // The tree is held here too: the source may be destroyed while its copy is
  // built.
  const TemplateRef tree = source.source_tree_;
  return InstantiateNode(*source.source_node_, tree->path, parent, tree);
}

}  // namespace engine
