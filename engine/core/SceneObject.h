#pragma once
#include <memory>
#include <new>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class World;
struct Template;

// A node of the scene: name, parent and children, active flag, a 2D transform
// (local position, scale, rotation in degrees about z) and its components.
// What a step reads of most objects (the transform, its cache, the links to
// parent, children and components) fills the object's first two cache lines;
// objects live in their World's object storage, cache-line aligned.
class alignas(64) SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();
  // Objects live in their World's object storage (World::object_pool):
  // deleting one returns its block there.
  static void operator delete(SceneObject* o, std::destroying_delete_t) noexcept;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World& world() const { return *world_; }
  HandleTable::Id handle() const { return handle_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // Re-parents the object; with keep_world_position the world position stays.
  void SetParent(SceneObject* parent, bool keep_world_position = false);
  SceneObject* root();
  int SiblingIndex() const;
  void SetSiblingIndex(int index);

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  // Transform: local position, scale and rotation (degrees, counter-clockwise)
  // relative to the parent. The world transform is cached per object and
  // recomputed, parents first, only after a local transform or a parent on
  // the way to the root has changed; a setter marks the object and its
  // subtree stale.
  const Vec3& LocalPosition() const { return local_position_; }
  const Vec3& LocalScale() const { return local_scale_; }
  float LocalRotation() const { return local_rotation_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalScale(Vec3 s);
  void SetLocalRotation(float degrees);
  void SetLocalPositionX(float x) { SetLocalPosition({x, local_position_.y, local_position_.z}); }
  void SetLocalPositionY(float y) { SetLocalPosition({local_position_.x, y, local_position_.z}); }
  Vec3 WorldPosition() const { return Cached().position; }
  void SetWorldPosition(Vec3 p);
  Vec3 WorldScale() const { return Cached().scale; }
  float WorldRotation() const { return Cached().rotation; }
  // Turns the object so its world rotation is `degrees` (rotations add down
  // the tree, so the parent's world rotation is taken off).
  void SetWorldRotation(float degrees);

  // Components. AddComponent<T> makes T in the World's component storage,
  // beside the components made before it (Component::MakeIn).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = Component::MakeIn<T>(*world_, std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), "");
    return raw;
  }
  // Attaches a component made elsewhere (Component::Make, the type
  // registry); null, a programming error, for one made in another World.
  Component* AddComponent(std::unique_ptr<Component> c, std::string type_name) {
    return Attach(std::move(c), std::move(type_name));
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object first; inactive objects only when include_inactive.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* c : children_)
      if (T* t = c->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    GetComponents<T>(out);
    for (SceneObject* c : children_) c->GetComponentsInChildren<T>(out, include_inactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Finds a descendant by a name path such as "sound/ch3". ".." steps up.
  SceneObject* Find(std::string_view path) const;
  // Path from the root, names joined by "/".
  std::string Path() const;
  bool IsBeingDestroyed() const { return destroyed_; }
  // The shared template this object's tree was instantiated from (set on the
  // root of an instantiation through World::InstantiateTemplate(TemplateRef));
  // null otherwise. World::Clone makes another tree from it.
  const std::shared_ptr<const Template>& Origin() const { return origin_; }
  // Whether World::Clone can make this object again: it was built from a
  // shared template or a scene file, whose node for it it remembers.
  bool CanClone() const { return source_node_ != nullptr; }

 private:
  friend class World;
  SceneObject(World* world, std::string name);
  Component* Attach(std::unique_ptr<Component> c, std::string type_name);
  void UpdateHierarchyActive(bool parent_active);

  // The world transform and what children need of it: the rotation's cosine
  // and sine, taken once when the rotation is not zero.
  struct WorldTransform {
    Vec3 position{};
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    float cos = 1, sin = 0;
  };
  const WorldTransform& Cached() const {
    if (world_stale_) Recompute();
    return world_transform_;
  }
  void Recompute() const;
  void MarkStale();

  // The first two cache lines: the transform and the links.
  SceneObject* parent_ = nullptr;
  Vec3 local_position_{};
  Vec3 local_scale_{1, 1, 1};
  float local_rotation_ = 0;
  // A fresh cache implies fresh caches on every ancestor, so a stale mark
  // stops at the first object already stale.
  mutable bool world_stale_ = true;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool destroyed_ = false;
  mutable WorldTransform world_transform_;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  World* world_;
  std::string name_;
  HandleTable::Id handle_{};
  std::shared_ptr<const Template> origin_;
  // The node of the template or scene file this object was built from, and
  // the tree holding it (kept alive by this object); null for an object made
  // in code or from a tree no one shares.
  std::shared_ptr<const Template> source_tree_;
  const nlohmann::json* source_node_ = nullptr;
  bool keep_across_scenes_ = false;
  bool pending_destroy_ = false;
  std::size_t object_index_ = 0;  // place in the World's object list

 public:
  std::string tag;
  int layer = 0;
};

}  // namespace engine
