#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

// ---- Outside text ------------------------------------------------------------
// Everything read from outside the program (settings, templates, scenes,
// tables) is parsed here, so that no such text can stop the game: every
// library error becomes a reason, and a text nested deeper than
// kMaxOutsideJsonDepth levels is refused before any value is built (building,
// copying or comparing a value recurses once per level). A reason names the
// fault and its byte (1-based) but never quotes the text: a settings file may
// hold a secret.

// Levels of arrays and objects an outside text may nest; the top-level object
// is level 1. Far beyond any file of ours: an object tree nests two levels
// per object level (the object and its "children" list).
inline constexpr int kMaxOutsideJsonDepth = 256;

// The byte offset (0-based) of the first "[" or "{" that opens a level deeper
// than max_depth, counting only brackets outside strings; nullopt when none.
std::optional<std::size_t> FindExcessJsonDepth(std::string_view text, int max_depth = kMaxOutsideJsonDepth);

// The parsed text, or nullopt with *error (when given) set to the reason:
// "malformed JSON at byte N", "number out of range at byte N", "nested deeper
// than 256 levels at byte N".
std::optional<nlohmann::json> ParseOutsideJson(std::string_view text, std::string* error);
// The same, logging "<source>: <reason>" as an error on failure.
std::optional<nlohmann::json> ParseOutsideJson(std::string_view text, std::string_view source, Log& log);

// The whole content of a regular file, or nullopt with *error (when given)
// set to the reason: "is a directory", "is not a regular file", "cannot be
// opened: <cause>", "cannot be read: <cause>". Never blocks on a pipe.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error);

// ---- Checked reads -------------------------------------------------------------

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

// True when the double, truncated, fits the integer type T. The bounds are
// powers of two, exact in a double: max() + 1 of a 64-bit type is 2^63 (or
// 2^64), which a cast of max() to double would round to and let through.
template <class T>
constexpr bool FitsIntegerDouble(double d) {
  using Limits = std::numeric_limits<T>;
  double above = 1.0;  // 2^digits: one more than max()
  for (int i = 0; i < Limits::digits; ++i) above *= 2.0;
  // At or above min() once truncated: min() is -above for a signed type
  // (-above - 1 rounds to -above itself for 64 bits), 0 for an unsigned one.
  const bool from_min = std::is_signed_v<T> ? (d >= -above || d > -above - 1.0) : d > -1.0;
  // NaN fails every comparison.
  return from_min && d < above;
}

// True when the number value, truncated, fits the integer type T.
template <class T>
bool FitsInteger(const nlohmann::json& value) {
  using Limits = std::numeric_limits<T>;
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
  if (value.is_number_integer()) {
    const auto i = value.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>)
      return i >= static_cast<std::int64_t>(Limits::min()) && i <= static_cast<std::int64_t>(Limits::max());
    else
      return i >= 0 && static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(Limits::max());
  }
  if (value.is_number_float()) {
    return FitsIntegerDouble<T>(value.get<double>());
  }
  return false;
}

// Logs "<where>: '<field>' is out of range".
void ReportOutOfRange(Log& log, std::string_view where, std::string_view field);

// The value of key as a T, or fallback when key is missing (quietly) or of
// another kind (logged). A number read into an integer is truncated; one
// that does not fit the integer is logged as out of range and gives fallback.
template <class T>
T ReadJson(const nlohmann::json& node, std::string_view key, T fallback, Log& log, std::string_view where,
           std::string_view field = {}) {
  const nlohmann::json* v = FindJson(node, key, JsonKindOf<T>(), log, where, field);
  if (v == nullptr) return fallback;
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    if (!FitsInteger<T>(*v)) {
      ReportOutOfRange(log, where, field.empty() ? key : field);
      return fallback;
    }
  }
  return v->get<T>();
}

}  // namespace engine
