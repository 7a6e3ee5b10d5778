#include "engine/reflect/FieldRead.h"

#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"

namespace engine::detail {

template <class V>
bool ReadField(const nlohmann::json& j, V& out, std::string& error) {
  static_assert(kCompiledFieldRead<V>);
  return json::Read(j, out, error);
}

template bool ReadField(const nlohmann::json&, bool&, std::string&);
template bool ReadField(const nlohmann::json&, signed char&, std::string&);
template bool ReadField(const nlohmann::json&, unsigned char&, std::string&);
template bool ReadField(const nlohmann::json&, char&, std::string&);
template bool ReadField(const nlohmann::json&, short&, std::string&);
template bool ReadField(const nlohmann::json&, unsigned short&, std::string&);
template bool ReadField(const nlohmann::json&, int&, std::string&);
template bool ReadField(const nlohmann::json&, unsigned&, std::string&);
template bool ReadField(const nlohmann::json&, long&, std::string&);
template bool ReadField(const nlohmann::json&, unsigned long&, std::string&);
template bool ReadField(const nlohmann::json&, long long&, std::string&);
template bool ReadField(const nlohmann::json&, unsigned long long&, std::string&);
template bool ReadField(const nlohmann::json&, float&, std::string&);
template bool ReadField(const nlohmann::json&, double&, std::string&);
template bool ReadField(const nlohmann::json&, std::string&, std::string&);
template bool ReadField(const nlohmann::json&, Vec2&, std::string&);
template bool ReadField(const nlohmann::json&, Vec3&, std::string&);
template bool ReadField(const nlohmann::json&, Color&, std::string&);
template bool ReadField(const nlohmann::json&, Curve&, std::string&);
template bool ReadField(const nlohmann::json&, std::vector<int>&, std::string&);
template bool ReadField(const nlohmann::json&, std::vector<float>&, std::string&);
template bool ReadField(const nlohmann::json&, std::vector<std::string>&, std::string&);
template bool ReadField(const nlohmann::json&, std::vector<Vec2>&, std::string&);
template bool ReadField(const nlohmann::json&, std::vector<Vec3>&, std::string&);
template bool ReadField(const nlohmann::json&, std::vector<Color>&, std::string&);

}  // namespace engine::detail
