#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {

// The JSON kinds a content reader expects of a key.
enum class JsonKind : std::uint8_t { String, Number, Boolean, Object, List };

// "a string", "a number", "a boolean", "an object", "a list".
std::string_view JsonKindName(JsonKind kind);
bool IsJsonKind(const nlohmann::json& value, JsonKind kind);

// Checked reads for readers of content (templates, scenes, tables): a value
// of the wrong JSON kind (null included) is logged as
//   "<where>: '<field>' is not <kind name>"
// and the reader goes on with its default, so bad content never throws.
// `where` names the place ("Prefabs/Enemy: object 'Root/Arm'"); `field` the
// key or entry ("layer", "components[2]", "transform.rotation").

// True when value is of kind; otherwise logs the fault and returns false.
bool CheckJsonKind(const nlohmann::json& value, JsonKind kind, Log& log, std::string_view where,
                   std::string_view field);

// The value of key when it is of kind; null when key is missing (quietly) or
// of another kind (logged). node must be an object.
const nlohmann::json* FindJson(const nlohmann::json& node, std::string_view key, JsonKind kind, Log& log,
                               std::string_view where, std::string_view field = {});

// The JSON kind that holds a T: std::string a string, bool a boolean, other
// arithmetic types a number.
template <class T>
constexpr JsonKind JsonKindOf() {
  if constexpr (std::is_same_v<T, std::string>)
    return JsonKind::String;
  else if constexpr (std::is_same_v<T, bool>)
    return JsonKind::Boolean;
  else {
    static_assert(std::is_arithmetic_v<T>, "ReadJson reads strings, booleans and numbers");
    return JsonKind::Number;
  }
}

// The value of key as a T, or fallback when key is missing (quietly) or of
// another kind (logged). A number read into an integer is truncated.
template <class T>
T ReadJson(const nlohmann::json& node, std::string_view key, T fallback, Log& log, std::string_view where,
           std::string_view field = {}) {
  const nlohmann::json* v = FindJson(node, key, JsonKindOf<T>(), log, where, field);
  return v ? v->get<T>() : fallback;
}

}  // namespace engine
