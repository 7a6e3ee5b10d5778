#pragma once
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"

namespace game {

// The pool shared by the three pickup factories: the kind's templates (one
// per value or rank, in the order the split tries them) and its ended
// pickups waiting for reuse. Object answers PoolKey() (its value or rank);
// Manager is the kind's list of pickups in flight.
//
// The templates are the resource paths of source, loaded when the factory
// wakes and instantiated once, hidden, under the factory (so no template
// stands on the field); a pickup is a clone of its template object (World::
// Clone), made under root. A path that loads nothing, or a template without
// an Object, is logged and left out. The battle scene's service of Self
// while it lives; the World drops it when the factory is destroyed.
template <class Self, class Object, class Manager>
class BattlePickupFactory : public engine::WorldService<Self> {
 public:
  static void Describe(engine::TypeBuilder<BattlePickupFactory>& t) {
    t.Field("root", &BattlePickupFactory::root)
        .Field("root_move", &BattlePickupFactory::root_move)
        .Field("source", &BattlePickupFactory::source);
  }

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> root;       // parent while bursting and hovering (this object when empty)
  engine::Ref<engine::SceneObject> root_move;  // parent while flying (root when empty)
  std::vector<std::string> source;             // template paths, in the order the split tries them

  void Awake() override {
    engine::WorldService<Self>::Awake();
    LoadSources();
  }

  engine::SceneObject* Root() { return root.Get() != nullptr ? root.Get() : &this->object(); }
  engine::SceneObject* RootMove() { return root_move.Get() != nullptr ? root_move.Get() : Root(); }
  // The hidden template objects, in source order (the ones that loaded).
  const std::vector<engine::Ref<Object>>& Source() const { return templates_; }
  // Ended pickups of a key waiting for reuse, oldest first.
  std::span<const engine::Ref<Object>> RecycleObjects(int key) const {
    const auto it = recycle_.find(key);
    if (it == recycle_.end()) return {};
    return std::span<const engine::Ref<Object>>(it->second.objects).subspan(it->second.head);
  }
  std::size_t RecycleCount() const {
    std::size_t n = 0;
    for (const auto& [key, waiting] : recycle_) n += waiting.objects.size() - waiting.head;
    return n;
  }

  // An arrived pickup: into the recycle list of its key, off the active list.
  void Recycle(Object* pickup) {
    if (pickup == nullptr) return;
    Waiting& waiting = recycle_[pickup->PoolKey()];
    if (waiting.head > 0 && waiting.head * 2 >= waiting.objects.size()) {
      waiting.objects.erase(waiting.objects.begin(),
                            waiting.objects.begin() + static_cast<std::ptrdiff_t>(waiting.head));
      waiting.head = 0;
    }
    waiting.objects.emplace_back(pickup);
    if (Manager* m = Manager::Instance(this->world())) m->RemoveActive(pickup);
  }

 protected:
  // The oldest waiting pickup of key, taken out of the recycle list and put
  // under root (its local placement kept), still hidden; else a new clone
  // of the first template of key under root, shown. Null, logged, when
  // there is no template of key or the clone fails. The caller initialises
  // it, shows it and lists it (Enlist).
  Object* Obtain(int key, const char* what) {
    engine::World& w = this->world();
    if (auto it = recycle_.find(key); it != recycle_.end()) {
      Waiting& waiting = it->second;
      while (waiting.head < waiting.objects.size()) {
        Object* pickup = waiting.objects[waiting.head].Get();
        waiting.objects[waiting.head].Reset();
        if (++waiting.head == waiting.objects.size()) {
          waiting.objects.clear();
          waiting.head = 0;
        }
        if (pickup == nullptr) continue;  // destroyed with its scene
        pickup->object().SetParent(Root());
        return pickup;
      }
    }
    for (const auto& ref : templates_) {
      const Object* tmpl = ref.Get();
      if (tmpl == nullptr || tmpl->PoolKey() != key) continue;
      engine::SceneObject* clone = w.Clone(tmpl->object(), Root());
      Object* pickup = clone != nullptr ? clone->GetComponent<Object>() : nullptr;
      if (pickup == nullptr) {
        w.log().Error(Name() + ": the clone of '" + tmpl->object().Path() + "' has no " + what +
                      "; nothing is created");
        if (clone != nullptr) w.Destroy(clone);
        return nullptr;
      }
      clone->SetActive(true);
      return pickup;
    }
    w.log().Error(Name() + ": no " + what + " template of " + std::to_string(key) + "; nothing is created");
    return nullptr;
  }

  // The pickup is shown and listed as in flight.
  void Enlist(Object* pickup) {
    pickup->object().SetActive(true);
    if (Manager* m = Manager::Instance(this->world())) m->AddActive(pickup);
  }

  // Splits total over the templates' keys: passes over the templates in
  // their order, each creating one pickup of every key not above the rest
  // (create(key) answers whether it made one) and lowering the rest by it,
  // until the rest is used up or a pass creates nothing. Keys of 0 or less
  // are skipped. A rest that no template fits is dropped and logged.
  template <class Create>
  void Split(int total, const char* what, Create&& create) {
    int rest = total;
    while (rest > 0) {
      bool made = false;
      for (const auto& ref : templates_) {
        const Object* tmpl = ref.Get();
        if (tmpl == nullptr) continue;
        const int key = tmpl->PoolKey();
        if (key <= 0 || key > rest) continue;
        if (!create(key)) continue;
        rest -= key;
        made = true;
      }
      if (!made) break;
    }
    if (rest > 0)
      this->world().log().Error(Name() + ": " + std::to_string(rest) + " of " + std::to_string(total) +
                                " fit no " + what + " template and are dropped");
  }

  std::string Name() const { return std::string(Self::kName) + " '" + this->object().Path() + "'"; }

 private:
  void LoadSources() {
    engine::World& w = this->world();
    // The holder stays hidden, so the templates under it never wake.
    engine::SceneObject* holder = w.CreateObject("Templates", &this->object());
    holder->SetActive(false);
    templates_.clear();
    templates_.reserve(source.size());
    for (const std::string& path : source) {
      engine::TemplateRef tmpl = w.resources().LoadTemplate(path);
      if (tmpl == nullptr) {
        w.log().Error(Name() + ": template '" + path + "' not found; left out");
        continue;
      }
      engine::SceneObject* o = w.InstantiateTemplate(tmpl, holder);
      Object* pickup = o != nullptr ? o->GetComponent<Object>() : nullptr;
      if (pickup == nullptr) {
        w.log().Error(Name() + ": template '" + path + "' has no " + std::string(Self::kObjectName) +
                      "; left out");
        if (o != nullptr) w.Destroy(o);
        continue;
      }
      if (pickup->PoolKey() <= 0)
        w.log().Error(Name() + ": template '" + path + "' is worth " + std::to_string(pickup->PoolKey()) +
                      "; the split never uses it");
      templates_.emplace_back(pickup);
    }
  }

  struct Waiting {
    std::vector<engine::Ref<Object>> objects;
    std::size_t head = 0;  // taken entries before it are dropped once half the list
  };
  std::vector<engine::Ref<Object>> templates_;
  std::unordered_map<int, Waiting> recycle_;
};

}  // namespace game
