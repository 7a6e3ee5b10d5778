#pragma once
#include <charconv>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/DesignerEvent.h"
#include "engine/reflect/FieldRead.h"

namespace engine {

class Log;
class TypeRegistry;

// Resolves an object path relative to a component's object inside a clone:
// "Body/Sprite" (a descendant), "../Other" (up one), "/Panel" (from the
// clone's root), "." (the object itself), "" (none).
SceneObject* ResolveObjectPath(SceneObject* from, SceneObject* clone_root, std::string_view path);

// What binding a template's component needs: the clone root for references,
// and a list of reference assignments and checks run once the whole tree exists.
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

// A designer action: a method a designer event calls by name. arg is the
// call's text argument; a method that takes a bool, an int or a float has it
// parsed first ("true"/"false"/"1"/"0"; whole text as a number) and a bad
// argument is a logged error that runs nothing.
struct ActionBinder {
  std::string name;
  std::function<void(Component&, std::string_view arg)> run;
};

struct ComponentType {
  std::string name;
  std::type_index cpp_type = std::type_index(typeid(void));
  // Makes the component in the World's component storage (Component::MakeIn).
  std::function<std::unique_ptr<Component>(World&)> create;
  std::vector<FieldBinder> fields;
  std::vector<ActionBinder> actions;
  const FieldBinder* FindField(std::string_view field) const {
    for (const auto& f : fields)
      if (f.name == field) return &f;
    return nullptr;
  }
  const ActionBinder* FindAction(std::string_view action) const {
    for (const auto& a : actions)
      if (a.name == action) return &a;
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

// What a reference field's value holds: null (the field keeps its value), a
// path (or a list of them) to resolve once the clone exists, or a fault in
// err ("expected an object path", "expected a list of object paths").
enum class PathRead : std::uint8_t { Null, Read, Bad };
PathRead ReadObjectPath(const nlohmann::json& j, std::string& path, std::string& err);
PathRead ReadObjectPaths(const nlohmann::json& j, std::vector<std::string>& paths, std::string& err);
// json::Read of a designer event (its list of calls).
bool ReadDesignerEvent(const nlohmann::json& j, DesignerEvent& event, std::string& err);

// Reports a malformed action argument; the action does not run.
void ReportBadActionArg(Component& c, std::string_view action, std::string_view arg, const char* expected);
// Checks, once a clone exists, that each call of a designer event names an
// action its target can run (or, for a target outside the clone, that some
// registered type has it); unknown ones are reported at instantiation.
void CheckEventCalls(const DesignerEvent& event, BindContext& ctx);

template <class A>
bool ParseActionArg(std::string_view arg, A& out) {
  if constexpr (std::is_same_v<A, bool>) {
    if (arg == "true" || arg == "1") return out = true, true;
    if (arg == "false" || arg == "0") return out = false, true;
    return false;
  } else {
    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), out);
    return ec == std::errc() && p == arg.data() + arg.size();
  }
}
}  // namespace detail

// Registration of one component type: one short function per class lists its
// designer fields and actions. Fields are plain values bound from JSON, or
// references to objects or components by relative path.
//
// A class describes itself beside its definition:
//   static void Describe(engine::TypeBuilder<Button>& t);   // in the header
//   void Button::Describe(engine::TypeBuilder<Button>& t) {  // in the source
//     t.Base<Selectable>().Field("on_click", &Button::on_click).Action("Click", &Button::Click);
//   }
// and its subsystem adds it: types.Add<Button>("Button").
class TypeRegistry;
namespace detail {
// "type" and "enabled" are a template component's own keys: a designer field
// of either name could never be set. False (a programming error) for them.
bool CheckFieldName(TypeRegistry& registry, const std::string& type, const std::string& field);
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(ComponentType& type, TypeRegistry& registry) : type_(type), registry_(registry) {}

  // Lists the fields and actions of a base class (its own Describe) on this type.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>);
    TypeBuilder<B> base(type_, registry_);
    B::Describe(base);
    return *this;
  }

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldBinder binder;
    binder.name = name;
    if constexpr (detail::IsRef<M>::value) {
      using Target = typename detail::IsRef<M>::Target;
      binder.bind = [member](Component& c, const nlohmann::json& j, BindContext& ctx, std::string& err) {
        std::string path;
        const detail::PathRead read = detail::ReadObjectPath(j, path, err);
        if (read != detail::PathRead::Read) return read == detail::PathRead::Null;
        T* self = static_cast<T*>(&c);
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
        std::vector<std::string> paths;
        const detail::PathRead read = detail::ReadObjectPaths(j, paths, err);
        if (read != detail::PathRead::Read) return read == detail::PathRead::Null;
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
    } else if constexpr (std::is_same_v<M, DesignerEvent>) {
      binder.bind = [member](Component& c, const nlohmann::json& j, BindContext& ctx, std::string& err) {
        DesignerEvent& event = static_cast<T&>(c).*member;
        if (!detail::ReadDesignerEvent(j, event, err)) return false;
        detail::CheckEventCalls(event, ctx);
        return true;
      };
    } else if constexpr (detail::kCompiledFieldRead<M>) {
      binder.bind = [member](Component& c, const nlohmann::json& j, BindContext&, std::string& err) {
        return detail::ReadField(j, static_cast<T&>(c).*member, err);
      };
    } else if constexpr (detail::CompiledEnumFieldRead<M>::value) {
      // An enumeration is its integer value (json::Read's rule; null is zero).
      binder.bind = [member](Component& c, const nlohmann::json& j, BindContext&, std::string& err) {
        std::underlying_type_t<M> raw{};
        if (!detail::ReadField(j, raw, err)) return false;
        static_cast<T&>(c).*member = static_cast<M>(raw);
        return true;
      };
    } else {
      // Records, maps, optionals and other lists are read by json::Read
      // itself: the describing file includes engine/codec/JsonRecord.h
      // (an incomplete RecordReadIncluded here means it does not).
      static_assert(sizeof(json::RecordReadIncluded<M>) > 0);
      binder.bind = [member](Component& c, const nlohmann::json& j, BindContext&, std::string& err) {
        return json::RecordReadIncluded<M>::Read(j, static_cast<T&>(c).*member, err);
      };
    }
    if (detail::CheckFieldName(registry_, type_.name, name)) type_.fields.push_back(std::move(binder));
    return *this;
  }

  // A designer action by name: fn is a method of T (or of a base) taking
  // nothing, a bool, an int, a float or the text argument.
  template <class F>
  TypeBuilder& Action(std::string name, F T::*fn) {
    return AddAction(name, MakeAction(name, fn));
  }
  // The same with a lambda taking (T&) or (T&, argument), for a method whose
  // own signature does not fit (defaulted parameters, overloads).
  template <class F>
  requires(!std::is_member_pointer_v<F>) TypeBuilder& Action(std::string name, F fn) {
    return AddAction(name, MakeCallableAction(name, fn, &F::operator()));
  }

 private:
  static std::function<void(Component&, std::string_view)> MakeAction(const std::string&, void (T::*fn)()) {
    return [fn](Component& c, std::string_view) { (static_cast<T&>(c).*fn)(); };
  }
  static std::function<void(Component&, std::string_view)> MakeAction(const std::string&,
                                                                      void (T::*fn)(std::string_view)) {
    return [fn](Component& c, std::string_view arg) { (static_cast<T&>(c).*fn)(arg); };
  }
  static std::function<void(Component&, std::string_view)> MakeAction(const std::string&,
                                                                      void (T::*fn)(const std::string&)) {
    return [fn](Component& c, std::string_view arg) { (static_cast<T&>(c).*fn)(std::string(arg)); };
  }
  template <class A>
  requires std::is_arithmetic_v<A>
  static std::function<void(Component&, std::string_view)> MakeAction(const std::string& name,
                                                                      void (T::*fn)(A)) {
    return [fn, name](Component& c, std::string_view arg) {
      A value{};
      if (!detail::ParseActionArg(arg, value)) {
        detail::ReportBadActionArg(c, name, arg, std::is_same_v<A, bool> ? "true or false" : "a number");
        return;
      }
      (static_cast<T&>(c).*fn)(value);
    };
  }
  template <class F, class A>
  static std::function<void(Component&, std::string_view)> MakeCallableAction(const std::string& name, F fn,
                                                                              void (F::*)(T&, A) const) {
    if constexpr (std::is_arithmetic_v<A>) {
      return [fn, name](Component& c, std::string_view arg) {
        A value{};
        if (!detail::ParseActionArg(arg, value)) {
          detail::ReportBadActionArg(c, name, arg, std::is_same_v<A, bool> ? "true or false" : "a number");
          return;
        }
        fn(static_cast<T&>(c), value);
      };
    } else {
      return [fn](Component& c, std::string_view arg) { fn(static_cast<T&>(c), A(arg)); };
    }
  }
  template <class F>
  static std::function<void(Component&, std::string_view)> MakeCallableAction(const std::string&, F fn,
                                                                              void (F::*)(T&) const) {
    return [fn](Component& c, std::string_view) { fn(static_cast<T&>(c)); };
  }
  TypeBuilder& AddAction(const std::string& name, std::function<void(Component&, std::string_view)> run) {
    NoteAction(name);
    type_.actions.push_back(ActionBinder{name, std::move(run)});
    return *this;
  }
  void NoteAction(const std::string& name);

  template <class V>
  static V* TargetOfObject(SceneObject* o) {
    if constexpr (std::is_same_v<V, SceneObject>)
      return o;
    else
      return o->GetComponent<V>();
  }
  ComponentType& type_;
  TypeRegistry& registry_;
};

// Every component type a template can name, by its designer name and by its
// C++ type (for the actions of a live component).
class TypeRegistry {
 public:
  // Programming mistakes (a name registered twice) are reported to log.
  void SetLog(Log* log) { log_ = log; }

  // Registers T under name and runs T::Describe when T has one.
  template <class T>
  TypeBuilder<T> Add(std::string name) {
    TypeBuilder<T> builder = Register<T>(std::move(name));
    if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
    return builder;
  }

  // Registers T under name with no fields; the builder adds them. A name or
  // a C++ type registered twice is a programming error (the later one wins).
  template <class T>
  TypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    const std::type_index cpp = std::type_index(typeid(T));
    CheckNew(name, cpp);
    auto& type = types_[name];
    type = ComponentType{};
    type.name = name;
    type.cpp_type = cpp;
    type.create = [](World& world) { return std::unique_ptr<Component>(Component::MakeIn<T>(world)); };
    by_cpp_type_[cpp] = name;
    return TypeBuilder<T>(type, *this);
  }

  const ComponentType* Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
  }
  // The registered type of a live component (its most derived class).
  const ComponentType* Find(const Component& c) const { return Find(std::type_index(typeid(c))); }
  const ComponentType* Find(std::type_index cpp) const {
    auto it = by_cpp_type_.find(cpp);
    return it == by_cpp_type_.end() ? nullptr : Find(it->second);
  }
  // Whether any registered type has an action of that name.
  bool KnowsAction(std::string_view action) const { return action_names_.count(std::string(action)) != 0; }
  std::size_t Size() const { return types_.size(); }

 private:
  template <class T>
  friend class TypeBuilder;
  void CheckNew(const std::string& name, std::type_index cpp);
  friend bool detail::CheckFieldName(TypeRegistry& registry, const std::string& type,
                                     const std::string& field);

  Log* log_ = nullptr;
  std::unordered_map<std::string, ComponentType> types_;
  std::unordered_map<std::type_index, std::string> by_cpp_type_;
  std::unordered_set<std::string> action_names_;
};

template <class T>
void TypeBuilder<T>::NoteAction(const std::string& name) {
  registry_.action_names_.insert(name);
}

}  // namespace engine
