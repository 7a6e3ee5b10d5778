#pragma once
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

// One described member of a plain record: its stored key name and the member.
template <class T, class M>
struct FieldDesc {
  using Owner = T;
  using Type = M;
  std::string_view name;
  M T::*member;
};

template <class T, class M>
constexpr FieldDesc<T, M> Field(std::string_view name, M T::*member) {
  return {name, member};
}

// A described record lists its fields, in declaration order, from a static
// function:   static auto Fields() { return std::make_tuple(engine::Field("mst_id", &MstArea::mst_id), ...);
// } The same description drives JSON reading and writing and the MessagePack form.
template <class T>
concept Described = requires {
  T::Fields();
};

template <Described T, class F>
void ForEachField(F&& f) {
  std::apply([&](const auto&... desc) { (f(desc), ...); }, T::Fields());
}

template <Described T>
constexpr std::size_t FieldCount() {
  return std::tuple_size_v<decltype(T::Fields())>;
}

// Shapes of member types, shared by the record codecs.
namespace field_traits {
template <class V>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {};

template <class V>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};
}  // namespace field_traits

}  // namespace engine
