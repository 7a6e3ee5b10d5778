#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/reflect/Fields.h"

namespace engine {
class World;
}

namespace game {

// What a master-table cache file holds: the table's version from the
// version list and its downloaded text, still enciphered.
struct LocalDataStructure {
  int version = 0;
  std::string json;
  bool isSameVerision(int ver) const { return ver == version; }
  static auto Fields() {
    return std::make_tuple(engine::Field("version", &LocalDataStructure::version),
                           engine::Field("json", &LocalDataStructure::json));
  }
  bool operator==(const LocalDataStructure&) const = default;
};

// The master-table cache files "<cache dir>/<name>.json": the Base64 text
// of the zlib stream of the JSON object {"version":N,"json":"..."} (version
// first, no spaces). Written after each downloaded table; the game never
// reads them back. A name failing the safe-name rule touches no path.
class LocalData {
 public:
  static constexpr int BufferSize = 1024;  // bytes per copy step of the original format's writer
  // The first LocalData of a World removes the temporary files that
  // interrupted writes of earlier runs left in the cache directory.
  explicit LocalData(engine::World& world);

  // Replaces the cache file atomically; false (logged with the path) when it
  // cannot be written or the name is refused.
  bool Save(const LocalDataStructure& instance, std::string_view dataName);
  // The record, or nothing when the file is missing; a file that does not
  // read is logged and gives nothing.
  std::optional<LocalDataStructure> Load(std::string_view dataName);
  std::filesystem::path PathOf(std::string_view dataName) const;

  // The file's bytes for a record.
  static std::string Encode(const LocalDataStructure& instance);

 private:
  engine::World& world_;
};

}  // namespace game
