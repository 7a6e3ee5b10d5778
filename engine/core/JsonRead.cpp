#include "engine/core/JsonRead.h"

namespace engine {

std::string_view JsonKindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::String:
      return "a string";
    case JsonKind::Number:
      return "a number";
    case JsonKind::Boolean:
      return "a boolean";
    case JsonKind::Object:
      return "an object";
    case JsonKind::List:
      return "a list";
  }
  return "a value";
}

bool IsJsonKind(const nlohmann::json& value, JsonKind kind) {
  switch (kind) {
    case JsonKind::String:
      return value.is_string();
    case JsonKind::Number:
      return value.is_number();
    case JsonKind::Boolean:
      return value.is_boolean();
    case JsonKind::Object:
      return value.is_object();
    case JsonKind::List:
      return value.is_array();
  }
  return false;
}

bool CheckJsonKind(const nlohmann::json& value, JsonKind kind, Log& log, std::string_view where,
                   std::string_view field) {
  if (IsJsonKind(value, kind)) return true;
  std::string line(where);
  line.append(": '").append(field).append("' is not ").append(JsonKindName(kind));
  log.Error(line);
  return false;
}

const nlohmann::json* FindJson(const nlohmann::json& node, std::string_view key, JsonKind kind, Log& log,
                               std::string_view where, std::string_view field) {
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  if (it == node.end()) return nullptr;
  return CheckJsonKind(*it, kind, log, where, field.empty() ? key : field) ? &*it : nullptr;
}

}  // namespace engine
