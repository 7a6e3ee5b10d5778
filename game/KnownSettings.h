#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

// The kind of value a setting holds, as its reader takes it.
enum class SettingKind : std::uint8_t {
  Text,     // a string (GetString)
  Integer,  // a whole number that fits an int (GetInt)
  Number,   // any number (GetDouble)
  Boolean,  // true or false (GetBool)
};

// A setting the game or its engine reads, by its whole name.
struct KnownSetting {
  std::string_view key;
  SettingKind kind;
};

// Every setting that is read, the shipped settings file's and those read with
// a default of their own; sorted by key.
std::span<const KnownSetting> KnownSettings();
const KnownSetting* FindKnownSetting(std::string_view key);
// "a string", "a whole number", "a number", "true or false".
std::string_view DescribeKind(SettingKind kind);

// Checks a command-line override "key=value" against the known settings and
// returns the override to apply: a key that no setting has, a value whose type
// differs from the setting's ("yes" for a boolean, a string for a number) or a
// malformed override gives nullopt with *error naming the key. A text setting
// takes an unquoted value as written ("ads.user_code=3719046" is the string
// "3719046"); a quoted JSON string is taken unquoted. A refused value is
// named in the error only for settings that are not text (never a secret).
std::optional<std::string> CheckSettingOverride(std::string_view key_equals_value, std::string* error);

}  // namespace game
