#include "engine/core/SceneObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Assert.h"
#include "engine/core/ChildList.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

SceneObject::SceneObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::operator delete(SceneObject* o, std::destroying_delete_t) noexcept {
  World* world = o->world_;
  o->~SceneObject();
  world->object_pool_.Free(o, ComponentPool::ClassOf(sizeof(SceneObject)));
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world_position) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const Vec3 world_pos = WorldPosition();
  auto& roots = world_->roots_;
  if (parent_)
    std::erase(parent_->children_, this);
  else
    std::erase(roots, this);
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    roots.push_back(this);
  MarkStale();
  if (keep_world_position) SetWorldPosition(world_pos);
  const bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
  if (parent_active && active_self_) {
    if (!active_in_hierarchy_) UpdateHierarchyActive(true);
  } else if (active_in_hierarchy_) {
    UpdateHierarchyActive(false);
  }
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  std::erase(list, this);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void SceneObject::SetActive(bool active) {
  if (active == active_self_) return;
  active_self_ = active;
  const bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
  const bool now = parent_active && active_self_;
  if (now != active_in_hierarchy_) UpdateHierarchyActive(parent_active);
}

// Recomputes the hierarchy flag below this object and runs the activation
// hooks: parents before children on activation, children first on deactivation.
void SceneObject::UpdateHierarchyActive(bool parent_active) {
  const bool now = parent_active && active_self_;
  if (now == active_in_hierarchy_) return;
  if (now) {
    active_in_hierarchy_ = true;
    for (const auto& c : components_) world_->RefreshRunnable(c.get());
    // By index over the components present now: an Awake or OnEnable may add
    // components (which Attach activates itself), moving the list.
    if (!world_->building_) {
      const std::size_t n = components_.size();
      for (std::size_t i = 0; i < n && i < components_.size(); ++i)
        world_->ActivateComponent(components_[i].get());
    }
    for (SceneObject* child : ChildList(children_)) child->UpdateHierarchyActive(true);
  } else {
    for (SceneObject* child : ChildList(children_)) child->UpdateHierarchyActive(false);
    active_in_hierarchy_ = false;
    for (const auto& c : components_) world_->RefreshRunnable(c.get());
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i)
      world_->DeactivateComponent(components_[i].get());
  }
}

namespace {
// The same bits: -0 differs from 0 (it may show in later arithmetic), and a
// NaN the object already holds is no change.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vec3 a, Vec3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
}  // namespace

// A setter given the value the object already has changes nothing, so it
// marks nothing stale: objects that write their transform every step (bullets)
// keep their subtree's world transforms while they stand still.
void SceneObject::SetLocalPosition(Vec3 p) {
  if (SameBits(p, local_position_)) return;
  local_position_ = p;
  MarkStale();
}

void SceneObject::SetLocalScale(Vec3 s) {
  if (SameBits(s, local_scale_)) return;
  local_scale_ = s;
  MarkStale();
}

void SceneObject::SetLocalRotation(float degrees) {
  if (SameBits(degrees, local_rotation_)) return;
  local_rotation_ = degrees;
  MarkStale();
}

void SceneObject::MarkStale() {
  if (world_stale_) return;
  world_stale_ = true;
  for (SceneObject* child : children_) child->MarkStale();
}

// Position: the parent's, plus the local position scaled by the parent's
// scale and turned by its rotation; scale multiplies; rotation adds.
void SceneObject::Recompute() const {
  WorldTransform& w = world_transform_;
  const float old_rotation = w.rotation;
  if (parent_ == nullptr) {
    w.position = local_position_;
    w.scale = local_scale_;
    w.rotation = local_rotation_;
  } else {
    const WorldTransform& p = parent_->Cached();
    const Vec3 scaled{local_position_.x * p.scale.x, local_position_.y * p.scale.y,
                      local_position_.z * p.scale.z};
    const Vec3 turned = p.rotation == 0.0f ? scaled
                                           : Vec3{scaled.x * p.cos - scaled.y * p.sin,
                                                  scaled.x * p.sin + scaled.y * p.cos, scaled.z};
    w.position = p.position + turned;
    w.scale = {local_scale_.x * p.scale.x, local_scale_.y * p.scale.y, local_scale_.z * p.scale.z};
    w.rotation = p.rotation + local_rotation_;
  }
  // The cosine and sine change only with the rotation: most objects move
  // without turning, and keep them.
  if (!SameBits(w.rotation, old_rotation)) {
    if (w.rotation != 0.0f) {
      const float r = w.rotation * kDegToRad;
      w.cos = std::cos(r);
      w.sin = std::sin(r);
    } else {
      w.cos = 1;
      w.sin = 0;
    }
  }
  world_stale_ = false;
}

void SceneObject::SetWorldPosition(Vec3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  const Vec3 rel = Rotate(p - parent_->WorldPosition(), -parent_->WorldRotation());
  const Vec3 ps = parent_->WorldScale();
  SetLocalPosition(
      {ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0, ps.z != 0 ? rel.z / ps.z : 0});
}

void SceneObject::SetWorldRotation(float degrees) {
  SetLocalRotation(parent_ ? degrees - parent_->WorldRotation() : degrees);
}

// A component made in another World's storage stays out (a programming
// error): it dies here and its block goes back to the World it came from.
Component* SceneObject::Attach(std::unique_ptr<Component> c, std::string type_name) {
  Component* raw = c.get();
  if (!ENGINE_EXPECT(world_->log(), raw->kind_->pool_class == 0 || raw->world_ == world_,
                     "a component made in another World is not attached to '" + Path() + "'"))
    return nullptr;
  raw->object_ = this;
  raw->world_ = world_;
  raw->type_name_ = world_->InternComponentTypeName(std::move(type_name));
  components_.push_back(std::move(c));
  world_->Register(raw);
  if (active_in_hierarchy_ && !world_->building_) world_->ActivateComponent(raw);
  return raw;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    if (seg == "..") {
      cur = cur->parent_;
    } else if (!seg.empty() && seg != ".") {
      const SceneObject* next = nullptr;
      for (SceneObject* c : cur->children_)
        if (!c->destroyed_ && c->name_ == seg) {
          next = c;
          break;
        }
      cur = next;
    }
    start = end + 1;
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

}  // namespace engine
