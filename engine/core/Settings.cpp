#include "engine/core/Settings.h"

#include <limits>
#include <optional>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

Settings::Settings() : values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}
Settings::~Settings() = default;
Settings::Settings(const Settings& other) : values_(std::make_unique<nlohmann::json>(*other.values_)) {}
Settings& Settings::operator=(const Settings& other) {
  *values_ = *other.values_;
  return *this;
}
// A moved-from Settings keeps an object (empty or not), never a null holder.
Settings::Settings(Settings&& other) : values_(std::make_unique<nlohmann::json>(std::move(*other.values_))) {
  *other.values_ = nlohmann::json::object();
}
Settings& Settings::operator=(Settings&& other) {
  if (this != &other) {
    *values_ = std::move(*other.values_);
    *other.values_ = nlohmann::json::object();
  }
  return *this;
}

bool Settings::LoadFile(const std::filesystem::path& path, std::string* error) {
  const std::string where = "settings file " + path.string() + ": ";
  std::string reason;
  const std::optional<std::string> text = ReadTextFile(path, &reason);
  if (!text) return SetError(error, where + reason), false;
  // The reason names a position, never the text: a value may be a secret.
  const std::optional<nlohmann::json> parsed = ParseOutsideJson(*text, &reason);
  if (!parsed) return SetError(error, where + reason), false;
  if (!parsed->is_object()) return SetError(error, where + "top level is not an object"), false;
  return Merge(*parsed);
}

bool Settings::Merge(const nlohmann::json& object) {
  if (!object.is_object()) return false;
  for (const auto& [key, value] : object.items()) (*values_)[key] = value;
  return true;
}

bool Settings::ApplyOverride(std::string_view key_equals_value, std::string* error) {
  const std::size_t eq = key_equals_value.find('=');
  if (eq == std::string_view::npos)
    return SetError(error, "setting override has no '=': expected key=value"), false;
  if (eq == 0) return SetError(error, "setting override has an empty key: expected key=value"), false;
  const std::string_view key = key_equals_value.substr(0, eq);
  const std::string_view text = key_equals_value.substr(eq + 1);
  // Nesting too deep to keep is refused, not taken as a plain string.
  if (FindExcessJsonDepth(text))
    return SetError(error, "setting override '" + std::string(key) + "': value nested deeper than " +
                               std::to_string(kMaxOutsideJsonDepth) + " levels"),
           false;
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) value = std::string(text);
  Set(key, std::move(value));
  return true;
}

const nlohmann::json* Settings::Find(std::string_view key) const {
  const auto it = values_->find(key);
  return it == values_->end() ? nullptr : &*it;
}

bool Settings::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string Settings::GetString(std::string_view key, std::string_view def) const {
  const nlohmann::json* v = Find(key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(def);
}

int Settings::GetInt(std::string_view key, int def) const {
  const nlohmann::json* v = Find(key);
  if (v == nullptr) return def;
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : def;
  }
  if (v->is_number_integer()) {
    const auto i = v->get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i)
                                                                                        : def;
  }
  return def;
}

double Settings::GetDouble(std::string_view key, double def) const {
  const nlohmann::json* v = Find(key);
  return v != nullptr && v->is_number() ? v->get<double>() : def;
}

bool Settings::GetBool(std::string_view key, bool def) const {
  const nlohmann::json* v = Find(key);
  return v != nullptr && v->is_boolean() ? v->get<bool>() : def;
}

void Settings::Set(std::string_view key, nlohmann::json value) {
  (*values_)[std::string(key)] = std::move(value);
}

}  // namespace engine
