#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Resolves an object path relative to a component's object inside a clone:
// "Body/Sprite" (a descendant), "../Other" (up one), "/Panel" (from the
// clone's root), "." (the object itself), "" (none).
SceneObject* ResolveObjectPath(SceneObject* from, SceneObject* clone_root, std::string_view path);

// What binding a template's component needs: the clone root for references,
// and a list of reference assignments run once the whole tree exists.
struct BindContext {
  SceneObject* self = nullptr;
  SceneObject* clone_root = nullptr;
  std::vector<std::function<void()>>* deferred = nullptr;
  std::function<void(const std::string&)> report;  // error with the field's name
};

struct FieldBinder {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, BindContext&, std::string&)> bind;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldBinder> fields;
  const FieldBinder* FindField(std::string_view field) const {
    for (const auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
};

namespace detail {
template <class V>
struct IsRef : std::false_type {};
template <class V>
struct IsRef<Ref<V>> : std::true_type {
  using Target = V;
};
template <class V>
struct IsRefList : std::false_type {};
template <class V>
struct IsRefList<std::vector<Ref<V>>> : std::true_type {
  using Target = V;
};
}  // namespace detail

// Registration of one component type: one short function per class lists its
// designer fields. Fields are plain values bound from JSON, or references to
// objects or components by relative path.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldBinder binder;
    binder.name = name;
    if constexpr (detail::IsRef<M>::value) {
      using Target = typename detail::IsRef<M>::Target;
      binder.bind = [member](Component& c, const nlohmann::json& j, BindContext& ctx, std::string& err) {
        if (j.is_null()) return true;
        if (!j.is_string()) return err = "expected an object path", false;
        T* self = static_cast<T*>(&c);
        std::string path = j.get<std::string>();
        SceneObject* from = ctx.self;
        SceneObject* root = ctx.clone_root;
        auto report = ctx.report;
        ctx.deferred->push_back([self, member, path, from, root, report] {
          SceneObject* o = ResolveObjectPath(from, root, path);
          Target* target = o ? TargetOfObject<Target>(o) : nullptr;
          if (target == nullptr && !path.empty()) report("no target at '" + path + "'");
          (self->*member).Reset(target);
        });
        return true;
      };
    } else if constexpr (detail::IsRefList<M>::value) {
      using Target = typename detail::IsRefList<M>::Target;
      binder.bind = [member](Component& c, const nlohmann::json& j, BindContext& ctx, std::string& err) {
        if (j.is_null()) return true;
        if (!j.is_array()) return err = "expected a list of object paths", false;
        std::vector<std::string> paths;
        for (const auto& item : j) {
          if (!item.is_string()) return err = "expected a list of object paths", false;
          paths.push_back(item.get<std::string>());
        }
        T* self = static_cast<T*>(&c);
        SceneObject* from = ctx.self;
        SceneObject* root = ctx.clone_root;
        auto report = ctx.report;
        ctx.deferred->push_back([self, member, paths, from, root, report] {
          auto& list = self->*member;
          list.clear();
          for (const auto& path : paths) {
            SceneObject* o = ResolveObjectPath(from, root, path);
            Target* target = o ? TargetOfObject<Target>(o) : nullptr;
            if (target == nullptr) report("no target at '" + path + "'");
            list.emplace_back(target);
          }
        });
        return true;
      };
    } else {
      binder.bind = [member](Component& c, const nlohmann::json& j, BindContext&, std::string& err) {
        return json::Read(j, static_cast<T&>(c).*member, err);
      };
    }
    type_.fields.push_back(std::move(binder));
    return *this;
  }

 private:
  template <class V>
  static V* TargetOfObject(SceneObject* o) {
    if constexpr (std::is_same_v<V, SceneObject>)
      return o;
    else
      return o->GetComponent<V>();
  }
  ComponentType& type_;
};

class TypeRegistry {
 public:
  template <class T>
  TypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto& type = types_[name];
    type.name = name;
    type.fields.clear();
    type.create = [] { return std::unique_ptr<Component>(new T()); };
    return TypeBuilder<T>(type);
  }
  const ComponentType* Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
  }
  std::size_t Size() const { return types_.size(); }

 private:
  std::unordered_map<std::string, ComponentType> types_;
};

}  // namespace engine
