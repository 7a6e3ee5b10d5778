/*
 * Converts between nlohmann JSON values and C++ values, picking the conversion at compile time
 * from the C++ type. Read and Write are each one chain of type tests that calls itself for
 * optionals, vectors, integer-keyed maps and the fields of described records, so nested data needs
 * no code of its own. When an inner Read fails, the enclosing container or record puts its index,
 * key or field name before the message, and the final text gives the path to the bad value.
 * ReadList sits on top: it parses a text, runs Read on each element and keeps the ones that
 * succeed. No state is held between calls.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/LogText.h"
#include "engine/core/Math.h"
#include "engine/reflect/FieldRead.h"
#include "engine/reflect/Fields.h"

// JSON binding of plain values and described records, one rule for all: a
// missing member or a null leaves the field at its zero value, a member that
// names no field is ignored, and a value of the wrong type is an error for the
// whole record (the caller logs it and skips the record). Enumerations are
// their integer values.
namespace engine::json {

using Json = nlohmann::json;

// On failure error holds the reason. Vec2, Vec3 and Color may by then be zeroed or partly filled,
// while the other types are assigned only after their whole value was read and so keep their old
// content. On success error is not touched.
template <class V>
bool Read(const Json& j, V& out, std::string& error);

namespace detail {

using field_traits::IsOptional;
using field_traits::IsVector;

template <class V>
struct IsIntMap : std::false_type {};
// A map with a non-integral key stays false here and ends at the static_assert in Read and Write,
// unless it is itself Described.
template <class K, class V, class C, class A>
struct IsIntMap<std::map<K, V, C, A>> : std::is_integral<K> {};

// Fills up to n floats from an array by position or from an object by name. Components not given
// are left alone, so the caller sets their starting values: [1, 2] read with n = 3 writes the
// first two and leaves the third. Extra array elements are ignored. A null is skipped as an object
// member but is an error inside an array.
inline bool ReadFloat(const Json& j, float* parts[], int n, const char* const names[], std::string& error) {
  if (j.is_array()) {
    for (int i = 0; i < n && i < static_cast<int>(j.size()); ++i) {
      if (!j[i].is_number()) return error = "expected a number", false;
      *parts[i] = j[i].get<float>();
    }
    return true;
  }
  if (!j.is_object()) return error = "expected an object or an array", false;
  for (int i = 0; i < n; ++i) {
    auto it = j.find(names[i]);
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_number()) return error = std::string("'") + names[i] + "': expected a number", false;
    *parts[i] = it->get<float>();
  }
  return true;
}

}  // namespace detail

template <class V>
bool Read(const Json& j, V& out, std::string& error) {
  // Handled before the type tests, so null is accepted for every bound type: it empties an
  // optional, and a null list element becomes a zero item.
  if (j.is_null()) {
    out = V{};
    return true;
  }
  // bool has to be tested before the integral branch, because std::is_integral is true for it as
  // well.
  if constexpr (std::is_same_v<V, bool>) {
    if (!j.is_boolean()) return error = "expected a boolean", false;
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<V>) {
    using U = std::underlying_type_t<V>;
    U raw{};
    if (!Read(j, raw, error)) return false;
    // Only the range of the underlying type is checked; a number that matches no enumerator is
    // stored as it is.
    out = static_cast<V>(raw);
  } else if constexpr (std::is_integral_v<V>) {
    if (j.is_number_integer()) {
      // nlohmann counts unsigned values as integers too, so the two storage forms are separated
      // here. Comparing as uint64 keeps values above the int64 maximum intact; for an int8_t
      // target, 200 > 127 is refused.
      if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
          return error = "integer out of range", false;
        out = static_cast<V>(u);
      } else {
        const auto s = j.get<std::int64_t>();
        // With an unsigned target the minimum is 0, so -1 fails here. The s > 0 guard keeps
        // negative values out of the unsigned comparison, where -1 would turn into a huge number
        // and be refused for signed targets too.
        if (s < static_cast<std::int64_t>(std::numeric_limits<V>::min()) ||
            (s > 0 &&
             static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<V>::max())))
          return error = "integer out of range", false;
        out = static_cast<V>(s);
      }
    } else if (j.is_number_float()) {
      const double d = j.get<double>();
      // 3.0 is taken as 3, while 3.5 is refused. The range test that follows must come before the
      // cast, since converting an out-of-range double to an integer is undefined behaviour.
      if (!std::isfinite(d) || d != std::trunc(d)) return error = "expected an integer", false;
      if (!FitsIntegerDouble<V>(d)) return error = "integer out of range", false;
      out = static_cast<V>(d);
    } else {
      return error = "expected an integer", false;
    }
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!j.is_number()) return error = "expected a number", false;
    out = j.get<V>();
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!j.is_string()) return error = "expected a string", false;
    out = j.get<std::string>();
  } else if constexpr (std::is_same_v<V, Vec2>) {
    float* parts[] = {&out.x, &out.y};
    static constexpr const char* kNames[] = {"x", "y"};
    // Clears old content so that components missing from the JSON end up zero; the pointers in
    // parts stay valid because the assignment is in place.
    out = {};
    return detail::ReadFloat(j, parts, 2, kNames, error);
  } else if constexpr (std::is_same_v<V, Vec3>) {
    float* parts[] = {&out.x, &out.y, &out.z};
    static constexpr const char* kNames[] = {"x", "y", "z"};
    out = {};
    return detail::ReadFloat(j, parts, 3, kNames, error);
  } else if constexpr (std::is_same_v<V, Color>) {
    float* parts[] = {&out.r, &out.g, &out.b, &out.a};
    static constexpr const char* kNames[] = {"r", "g", "b", "a"};
    out = {};
    return detail::ReadFloat(j, parts, 4, kNames, error);
  } else if constexpr (std::is_same_v<V, Curve>) {
    // [[time, value, in, out], ...] or [{"time":..,"value":..,"in":..,"out":..}, ...],
    // or {"keys": [...], "pre_wrap": "clamp", "post_wrap": "loop"} with its wrap modes
    // ("clamp", "loop", "pingpong"; clamp when left out).
    Curve::Wrap wraps[2] = {Curve::Wrap::Clamp, Curve::Wrap::Clamp};
    // Points at the value itself or at its 'keys' member, so both forms share the loop below.
    const Json* key_list = &j;
    if (j.is_object()) {
      const auto keys_it = j.find("keys");
      if (keys_it == j.end()) return error = "curve: expected 'keys'", false;
      key_list = &*keys_it;
      static constexpr const char* kWrapNames[] = {"pre_wrap", "post_wrap"};
      for (int w = 0; w < 2; ++w) {
        const auto it = j.find(kWrapNames[w]);
        if (it == j.end() || it->is_null()) continue;
        if (!it->is_string() || !Curve::WrapOf(it->template get_ref<const std::string&>(), wraps[w]))
          return error = std::string("curve: '") + kWrapNames[w] + "' is not clamp, loop or pingpong", false;
      }
    }
    if (!key_list->is_array()) return error = "expected an array of curve keys", false;
    std::vector<Curve::Key> keys;
    for (const auto& k : *key_list) {
      Curve::Key key;
      float* parts[] = {&key.time, &key.value, &key.in_tangent, &key.out_tangent};
      static constexpr const char* kNames[] = {"time", "value", "in", "out"};
      // A null key is an error here, unlike a null element of an ordinary vector, because
      // ReadFloat takes only objects and arrays.
      if (!detail::ReadFloat(k, parts, 4, kNames, error)) return error = "curve key: " + error, false;
      keys.push_back(key);
    }
    out = Curve(std::move(keys), wraps[0], wraps[1]);
  } else if constexpr (detail::IsOptional<V>::value) {
    // Null has already returned above, so a value is present from here on.
    typename V::value_type inner{};
    if (!Read(j, inner, error)) return false;
    out = std::move(inner);
  } else if constexpr (detail::IsVector<V>::value) {
    if (!j.is_array()) return error = "expected an array", false;
    V list;
    list.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename V::value_type item{};
      // A bad field "speed" in the third element gives "[2]: speed: expected a number".
      if (!Read(j[i], item, error)) return error = "[" + std::to_string(i) + "]: " + error, false;
      list.push_back(std::move(item));
    }
    out = std::move(list);
  } else if constexpr (detail::IsIntMap<V>::value) {
    if (!j.is_object()) return error = "expected an object", false;
    V map;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename V::key_type key{};
      // JSON member names are strings, so the key is converted from text; std::stoll throws when
      // there is no number or it exceeds long long.
      try {
        key = static_cast<typename V::key_type>(std::stoll(it.key()));
      } catch (...) {
        return error = "key '" + LogOutside(it.key()) + "' is not an integer", false;
      }
      typename V::mapped_type value{};
      if (!Read(it.value(), value, error)) return error = it.key() + ": " + error, false;
      // Names that convert to the same integer, such as "01" and "1", share one entry, and the one
      // visited last stays.
      map[key] = std::move(value);
    }
    out = std::move(map);
  } else if constexpr (Described<V>) {
    if (!j.is_object()) return error = "expected an object", false;
    V record{};
    bool ok = true;
    // The visit cannot be broken off from inside the lambda, so ok turns the remaining fields into
    // no-ops and keeps the first error.
    ForEachField<V>([&](const auto& desc) {
      if (!ok) return;
      auto it = j.find(desc.name);
      // A missing member keeps what V{} gave it, including a default member initializer, whereas
      // an explicit null goes through Read and is set to the zero value of the field's type.
      if (it == j.end()) return;
      if (!Read(*it, record.*(desc.member), error)) {
        error = std::string(desc.name) + ": " + error;
        ok = false;
      }
    });
    if (!ok) return false;
    out = std::move(record);
  } else {
    // The condition depends on V, so it fails only when this branch is instantiated for an
    // unsupported type.
    static_assert(sizeof(V) == 0, "no JSON binding for this type");
  }
  return true;
}

// json::Read for TypeBuilder::Field (TypeRegistry.h), which declares no Read itself.
template <class V>
struct RecordReadIncluded {
  // The json:: qualifier is needed: a plain Read would find this member function and call itself
  // without end.
  static bool Read(const Json& j, V& out, std::string& error) { return json::Read(j, out, error); }
};

template <class V>
Json Write(const V& v) {
  if constexpr (std::is_same_v<V, bool> || std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
    return Json(v);
  } else if constexpr (std::is_enum_v<V>) {
    return Json(static_cast<std::underlying_type_t<V>>(v));
  } else if constexpr (std::is_same_v<V, Vec2>) {
    return Json{{"x", v.x}, {"y", v.y}};
  } else if constexpr (std::is_same_v<V, Vec3>) {
    return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}};
  } else if constexpr (std::is_same_v<V, Color>) {
    return Json{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}};
  } else if constexpr (std::is_same_v<V, Curve>) {
    // Starts as an explicit array because a default Json is null; an empty curve then gives [].
    Json arr = Json::array();
    // The order must match the positions Read uses: time, value, in, out.
    for (const auto& k : v.Keys()) arr.push_back(Json::array({k.time, k.value, k.in_tangent, k.out_tangent}));
    // The short form loses nothing, as Read assumes clamp on both sides when no modes are given.
    if (v.PreWrap() == Curve::Wrap::Clamp && v.PostWrap() == Curve::Wrap::Clamp) return arr;
    // Indexed by the integer value of Curve::Wrap, so the order here has to follow that
    // enumeration.
    static constexpr const char* kWrapNames[] = {"clamp", "loop", "pingpong"};
    return Json{{"keys", std::move(arr)},
                {"pre_wrap", kWrapNames[static_cast<int>(v.PreWrap())]},
                {"post_wrap", kWrapNames[static_cast<int>(v.PostWrap())]}};
  } else if constexpr (detail::IsOptional<V>::value) {
    return v ? Write(*v) : Json(nullptr);
  } else if constexpr (detail::IsVector<V>::value) {
    Json arr = Json::array();
    for (const auto& item : v) arr.push_back(Write(item));
    return arr;
  } else if constexpr (detail::IsIntMap<V>::value) {
    Json obj = Json::object();
    // nlohmann sorts object members by name, so keys 2 and 10 come out as "10", "2".
    for (const auto& [k, item] : v) obj[std::to_string(k)] = Write(item);
    return obj;
  } else if constexpr (Described<V>) {
    Json obj = Json::object();
    // Every described field is written, zero values included, and an empty optional appears as
    // null.
    ForEachField<V>([&](const auto& desc) { obj[std::string(desc.name)] = Write(v.*(desc.member)); });
    return obj;
  } else {
    static_assert(sizeof(V) == 0, "no JSON binding for this type");
  }
}

// Reads a JSON array text into records. Each record that fails is reported
// through on_error (index, reason) and left out; the others are kept in order.
// A text that is not a JSON array gives nullopt and the fault: "not valid
// JSON: <reason>" (ParseOutsideJson's reason, engine/core/JsonRead.h) or "not
// a JSON array".
template <class V, class OnError>
std::optional<std::vector<V>> ReadList(std::string_view text, std::string& error, OnError&& on_error) {
  std::string reason;
  std::optional<Json> parsed = ParseOutsideJson(text, &reason);
  if (!parsed) return error = "not valid JSON: " + reason, std::nullopt;
  const Json& j = *parsed;
  if (!j.is_array()) return error = "not a JSON array", std::nullopt;
  std::vector<V> list;
  list.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    V item{};
    std::string item_error;
    // The index passed to on_error is the position in the source array: if the second of three
    // elements fails, it gets 1 and the list holds the other two. A null element succeeds as V{}.
    // Failed elements do not touch error.
    if (Read(j[i], item, item_error))
      list.push_back(std::move(item));
    else
      on_error(i, item_error);
  }
  return list;
}

}  // namespace engine::json
