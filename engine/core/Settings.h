#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// The game's settings: one flat JSON object whose keys are whole names
// ("master.key_phrase", "frame_rate"); a dot is part of the name, not a path.
// Later sources replace earlier values key by key. Some values are secrets, so
// nothing here ever writes a value to a log line or an error text.
class Settings {
 public:
  Settings();
  ~Settings();
  Settings(const Settings& other);
  Settings& operator=(const Settings& other);
  Settings(Settings&& other);
  Settings& operator=(Settings&& other);

  // Merges the top-level object of a JSON file. A missing or unreadable file
  // (a directory: "is a directory"), malformed JSON, a number too large for a
  // double, nesting deeper than kMaxOutsideJsonDepth (engine/core/JsonRead.h)
  // or a top level that is not an object is an error: returns false, fills
  // *error (when given) with the path and the fault (with its byte, never the
  // text), and changes nothing.
  bool LoadFile(const std::filesystem::path& path, std::string* error);
  // Merges every member of an object; false (and nothing changed) for a non-object.
  bool Merge(const nlohmann::json& object);
  // "key=value", split at the first "=". The value is taken as JSON when it
  // parses as JSON (5, 1.5, true, "quoted", {...}) and as a plain string
  // otherwise. A missing "=", an empty key or a value nested deeper than
  // kMaxOutsideJsonDepth is an error (nothing changed).
  bool ApplyOverride(std::string_view key_equals_value, std::string* error);

  // Getters return the default when the key is missing or its value is of the
  // wrong type (GetInt wants an integer that fits an int; GetDouble takes any number).
  std::string GetString(std::string_view key, std::string_view def = "") const;
  int GetInt(std::string_view key, int def = 0) const;
  double GetDouble(std::string_view key, double def = 0) const;
  bool GetBool(std::string_view key, bool def = false) const;
  bool Has(std::string_view key) const;
  const nlohmann::json* Find(std::string_view key) const;

  void Set(std::string_view key, nlohmann::json value);

 private:
  // Always an object; held apart so that this header needs no JSON library
  // (a file that reads a value or calls Set includes <nlohmann/json.hpp>).
  std::unique_ptr<nlohmann::json> values_;
};

}  // namespace engine
