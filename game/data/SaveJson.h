#pragma once
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/codec/MessagePack.h"
#include "engine/core/Json.h"
#include "engine/reflect/Fields.h"

namespace game {

// A readable JSON view of saved records for tools: records as objects with
// their keys in declaration order, lists as arrays, dictionaries as objects
// keyed by the decimal id in their order, absent (nil) values as null,
// enumerations as integers.
template <class V>
nlohmann::ordered_json SaveToJson(const V& v) {
  using Json = nlohmann::ordered_json;
  if constexpr (std::is_same_v<V, bool> || std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
    return Json(v);
  } else if constexpr (std::is_enum_v<V>) {
    return Json(static_cast<std::underlying_type_t<V>>(v));
  } else if constexpr (engine::msgpack::detail::IsOptional<V>::value) {
    return v ? SaveToJson(*v) : Json(nullptr);
  } else if constexpr (engine::msgpack::detail::IsVector<V>::value) {
    Json arr = Json::array();
    for (const auto& item : v) arr.push_back(SaveToJson(item));
    return arr;
  } else if constexpr (engine::msgpack::detail::IsIntMap<V>::value) {
    Json obj = Json::object();
    for (const auto& [key, item] : v) obj[std::to_string(key)] = SaveToJson(item);
    return obj;
  } else if constexpr (engine::Described<V>) {
    Json obj = Json::object();
    engine::ForEachField<V>([&](const auto& d) { obj[std::string(d.name)] = SaveToJson(v.*(d.member)); });
    return obj;
  } else {
    static_assert(sizeof(V) == 0, "no JSON view for this type");
  }
}

}  // namespace game
