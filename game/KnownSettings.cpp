#include "game/KnownSettings.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"

namespace game {

namespace {

using K = SettingKind;

// Sorted by key (checked by the test of this table), so a look-up is a binary search.
constexpr std::array kSettings = std::to_array<KnownSetting>({
    {"ads.outcome", K::Text},
    {"ads.ready", K::Boolean},
    {"ads.starts", K::Boolean},
    {"ads.supported", K::Boolean},
    {"ads.user_code", K::Text},
    {"app_version", K::Text},
    {"attribution.app_id", K::Text},
    {"attribution.developer_key", K::Text},
    {"bundle.connect_timeout", K::Number},
    {"bundle.low_speed_bytes", K::Integer},
    {"bundle.low_speed_seconds", K::Integer},
    {"bundle.suffix", K::Text},
    {"device.language", K::Text},
    {"device.model", K::Text},
    {"device.os", K::Text},
    {"frame_rate", K::Integer},
    {"master.iv_phrase", K::Text},
    {"master.key_phrase", K::Text},
    {"net.allow_loopback_http", K::Boolean},
    {"net.api_timeout", K::Number},
    {"net.download_connect_timeout", K::Number},
    {"net.download_timeout", K::Number},
    {"net.reachable", K::Boolean},
    {"save.iv_phrase", K::Text},
    {"save.key_phrase", K::Text},
    {"store.android_id", K::Text},
    {"store.ios_id", K::Integer},
    {"title.product_title", K::Text},
    {"title.support_mail", K::Text},
    {"url.api", K::Text},
    {"url.legal_notice", K::Text},
    {"url.online_manual", K::Text},
    {"url.privacy_policy", K::Text},
    {"url.resource", K::Text},
    {"url.social", K::Text},
    {"url.store", K::Text},
    {"url.terms", K::Text},
});

bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

bool FitsInt(const nlohmann::json& v) {
  if (v.is_number_unsigned())
    return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
  }
  return false;
}

}  // namespace

std::span<const KnownSetting> KnownSettings() { return kSettings; }

const KnownSetting* FindKnownSetting(std::string_view key) {
  const auto it = std::lower_bound(kSettings.begin(), kSettings.end(), key,
                                   [](const KnownSetting& s, std::string_view k) { return s.key < k; });
  return it != kSettings.end() && it->key == key ? &*it : nullptr;
}

std::string_view DescribeKind(SettingKind kind) {
  switch (kind) {
    case K::Text:
      return "a string";
    case K::Integer:
      return "a whole number";
    case K::Number:
      return "a number";
    case K::Boolean:
      return "true or false";
  }
  return "a value";
}

std::optional<std::string> CheckSettingOverride(std::string_view key_equals_value, std::string* error) {
  const std::size_t eq = key_equals_value.find('=');
  if (eq == std::string_view::npos)
    return Fail(error, "'" + std::string(key_equals_value) + "' has no '=': expected key=value"),
           std::nullopt;
  const std::string_view key = key_equals_value.substr(0, eq);
  const std::string_view text = key_equals_value.substr(eq + 1);
  if (key.empty()) return Fail(error, "an empty key: expected key=value"), std::nullopt;
  const KnownSetting* setting = FindKnownSetting(key);
  if (setting == nullptr) return Fail(error, "no setting is named '" + std::string(key) + "'"), std::nullopt;
  if (engine::FindExcessJsonDepth(text))
    return Fail(error, "setting '" + std::string(key) + "': value nested deeper than " +
                           std::to_string(engine::kMaxOutsideJsonDepth) + " levels"),
           std::nullopt;
  const nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  bool fits = false;
  switch (setting->kind) {
    case K::Text:
      // Anything but a JSON string is the text as written, quoted for the settings.
      if (value.is_string()) return std::string(key_equals_value);
      return std::string(key) + "=" +
             nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    case K::Integer:
      fits = FitsInt(value);
      break;
    case K::Number:
      fits = value.is_number();
      break;
    case K::Boolean:
      fits = value.is_boolean();
      break;
  }
  if (!fits)
    return Fail(error, "setting '" + std::string(key) + "' takes " +
                           std::string(DescribeKind(setting->kind)) + ", not '" + std::string(text) + "'"),
           std::nullopt;
  return std::string(key_equals_value);
}

}  // namespace game
