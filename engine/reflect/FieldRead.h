#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

// The reads of designer fields of the common value types, compiled once
// (FieldRead.cpp) so that a class's Describe (TypeRegistry.h) needs no JSON
// library. Each follows engine::json::Read (JsonRecord.h) exactly; a field of
// any other type (a described record, a list of records, a map) is read by
// json::Read itself, so the file that describes it includes JsonRecord.h.
namespace engine {

struct Vec2;
struct Vec3;
struct Color;
class Curve;

namespace json {
// Defined once JsonRecord.h is included, with Read calling json::Read: a
// Field of a type that ReadField does not cover reads through it.
template <class V>
struct RecordReadIncluded;
}  // namespace json

namespace detail {

template <class V>
inline constexpr bool kCompiledFieldRead =
    std::is_same_v<V, bool> || std::is_same_v<V, signed char> || std::is_same_v<V, unsigned char> ||
    std::is_same_v<V, char> || std::is_same_v<V, short> || std::is_same_v<V, unsigned short> ||
    std::is_same_v<V, int> || std::is_same_v<V, unsigned> || std::is_same_v<V, long> ||
    std::is_same_v<V, unsigned long> || std::is_same_v<V, long long> ||
    std::is_same_v<V, unsigned long long> || std::is_same_v<V, float> || std::is_same_v<V, double> ||
    std::is_same_v<V, std::string> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> ||
    std::is_same_v<V, Color> || std::is_same_v<V, Curve> || std::is_same_v<V, std::vector<int>> ||
    std::is_same_v<V, std::vector<float>> || std::is_same_v<V, std::vector<std::string>> ||
    std::is_same_v<V, std::vector<Vec2>> || std::is_same_v<V, std::vector<Vec3>> ||
    std::is_same_v<V, std::vector<Color>>;

// An enumeration whose underlying type is one of those (it reads as its integer).
template <class V, bool = std::is_enum_v<V>>
struct CompiledEnumFieldRead : std::false_type {};
template <class V>
struct CompiledEnumFieldRead<V, true> : std::bool_constant<kCompiledFieldRead<std::underlying_type_t<V>>> {};

// json::Read(j, out, error) for the types of kCompiledFieldRead.
template <class V>
bool ReadField(const nlohmann::json& j, V& out, std::string& error);

}  // namespace detail
}  // namespace engine
