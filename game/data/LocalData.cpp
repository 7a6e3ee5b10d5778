#include "game/data/LocalData.h"

#include "engine/codec/Base64.h"
#include "engine/codec/Zlib.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/core/LogText.h"
#include "engine/core/World.h"
#include "engine/resource/ResourcePath.h"

namespace game {

namespace {

// Whether this World's master cache has been swept of leftovers.
struct MasterCacheSwept {
  bool done = false;
};

}  // namespace

LocalData::LocalData(engine::World& world) : world_(world) {
  bool& swept = world_.State<MasterCacheSwept>().done;
  if (swept) return;
  swept = true;
  const auto cleaned = world_.files().RemoveLeftoverTemporariesIn(world_.files().CacheDir());
  if (cleaned.removed > 0)
    world_.log().Info("master cache: removed " + std::to_string(cleaned.removed) +
                      " temporary files of interrupted writes");
  if (!cleaned.error.empty()) world_.log().Warning("master cache: " + cleaned.error);
}

std::filesystem::path LocalData::PathOf(std::string_view dataName) const {
  return world_.files().CacheDir() / (std::string(dataName) + ".json");
}

std::string LocalData::Encode(const LocalDataStructure& instance) {
  nlohmann::ordered_json j;
  j["version"] = instance.version;
  j["json"] = instance.json;
  return engine::codec::Base64Encode(engine::codec::ZlibCompress(j.dump()));
}

bool LocalData::Save(const LocalDataStructure& instance, std::string_view dataName) {
  if (!engine::IsSafeName(dataName)) {
    world_.log().Error("master cache: name refused: \"" + engine::LogOutside(dataName) + "\"");
    return false;
  }
  const auto result = world_.files().WriteAtomic(PathOf(dataName), Encode(instance));
  if (!result.ok) world_.log().Error("master cache: " + result.error);
  return result.ok;
}

std::optional<LocalDataStructure> LocalData::Load(std::string_view dataName) {
  if (!engine::IsSafeName(dataName)) {
    world_.log().Error("master cache: name refused: \"" + engine::LogOutside(dataName) + "\"");
    return std::nullopt;
  }
  const auto path = PathOf(dataName);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  auto fail = [&](const char* why) {
    world_.log().Error("master cache " + path.string() + ": " + why);
    return std::nullopt;
  };
  auto text = world_.files().ReadAll(path);
  if (!text) return fail("cannot be read");
  auto stream = engine::codec::Base64Decode(*text);
  if (!stream) return fail("is not Base64");
  auto plain = engine::codec::ZlibDecompress(*stream);
  if (!plain) return fail("is not a zlib stream");
  std::optional<nlohmann::json> parsed = engine::ParseOutsideJson(*plain, nullptr);
  if (!parsed || !parsed->is_object()) return fail("is not a JSON object");
  const nlohmann::json& j = *parsed;
  LocalDataStructure out;
  const auto version = j.find("version");
  const auto json = j.find("json");
  if (version != j.end() && !version->is_null()) {
    if (!version->is_number_integer()) return fail("\"version\" is not an integer");
    out.version = version->get<int>();
  }
  if (json != j.end() && !json->is_null()) {
    if (!json->is_string()) return fail("\"json\" is not a text");
    out.json = json->get<std::string>();
  }
  return out;
}

}  // namespace game
