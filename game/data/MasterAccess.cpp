#include "game/data/MasterAccess.h"

#include <nlohmann/json.hpp>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/codec/JsonRecord.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/resource/ResourcePath.h"
#include "engine/resource/Resources.h"
#include "game/data/MasterTables.h"
#include "game/data/VersionList.h"

namespace game {

MasterAccess::MasterAccess(engine::World& world) : world_(world), tables_(world.State<MasterTables>()) {}

std::string MasterAccess::Key() const {
  const auto digest = engine::codec::Sha256(world_.settings().GetString(kKeyPhraseSetting));
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

std::string MasterAccess::Iv() const {
  const auto digest = engine::codec::Sha256(world_.settings().GetString(kIvPhraseSetting));
  return std::string(reinterpret_cast<const char*>(digest.data()), 16);
}

std::string MasterAccess::EncryptMaster(std::string_view plain_text) const {
  auto cipher = engine::codec::AesCbcEncrypt(Key(), Iv(), plain_text);
  return cipher ? engine::codec::Base64Encode(*cipher) : std::string();
}

std::optional<std::string> MasterAccess::DecryptMaster(std::string_view cipher_text) const {
  auto bytes = engine::codec::Base64Decode(cipher_text);
  if (!bytes) return std::nullopt;
  return engine::codec::AesCbcDecrypt(Key(), Iv(), *bytes);
}

bool MasterAccess::SetMaster(std::string_view master_name, std::string_view json_text) {
  return tables_.SetMaster(master_name, json_text);
}

std::string MasterAccess::DefaultMasterLoad(std::string_view data_name) {
  if (!engine::IsSafeName(data_name)) {
    world_.log().Error("master table name refused: \"" + std::string(data_name) + "\"");
    return {};
  }
  auto text = world_.resources().LoadText(std::string(kResourceDir) + std::string(data_name));
  if (!text) return {};
  auto plain = DecryptMaster(*text);
  if (!plain) {
    world_.log().Error("master table " + std::string(data_name) +
                       ": built-in text does not decipher; table left as it was");
    return *text;
  }
  SetMaster(data_name, *plain);
  return *text;
}

std::vector<std::string> MasterAccess::LoadBuiltInTables() {
  std::vector<std::string> order;
  const std::string list_text = DefaultMasterLoad("list");
  order.emplace_back("list");
  if (list_text.empty()) {
    world_.log().Error("master version list \"list\" is missing from the built-in resources");
    return order;
  }
  auto plain = DecryptMaster(list_text);
  if (!plain) {
    world_.log().Error("master version list \"list\" does not decipher");
    return order;
  }
  std::string error;
  auto rows = engine::json::ReadList<VersionList>(*plain, error, [&](std::size_t i, const std::string& why) {
    world_.log().Error("master version list: row " + std::to_string(i) + " skipped: " + why);
  });
  if (!rows) {
    world_.log().Error("master version list: " + error);
    return order;
  }
  for (auto it = rows->rbegin(); it != rows->rend(); ++it) {
    DefaultMasterLoad(it->mstName);
    order.push_back(it->mstName);
  }
  return order;
}

}  // namespace game
