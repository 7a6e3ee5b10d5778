#include "game/data/MasterAccess.h"

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/codec/JsonRecordList.h"
#include "engine/core/LogText.h"
#include "engine/core/SettingLimits.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/resource/ResourcePath.h"
#include "engine/resource/Resources.h"
#include "game/data/MasterTables.h"
#include "game/data/VersionList.h"
#include "game/net/URLAccess.h"
#include "game/net/VYRWebRequest.h"

namespace game {

namespace {

// The first `size` bytes of the SHA-256 digest of a setting's text.
std::string DigestOfSetting(engine::World& world, std::string_view setting, std::size_t size) {
  const auto digest = engine::codec::Sha256(world.settings().GetString(setting));
  return std::string(reinterpret_cast<const char*>(digest.data()), size);
}

}  // namespace

MasterAccess::MasterAccess(engine::World& world)
    : world_(world),
      tables_(world.State<MasterTables>()),
      key_(DigestOfSetting(world, kKeyPhraseSetting, 32)),
      iv_(DigestOfSetting(world, kIvPhraseSetting, 16)) {}

std::string MasterAccess::EncryptMaster(std::string_view plain_text) const {
  auto cipher = engine::codec::AesCbcEncrypt(key_, iv_, plain_text);
  return cipher ? engine::codec::Base64Encode(*cipher) : std::string();
}

std::optional<std::string> MasterAccess::DecryptMaster(std::string_view cipher_text) const {
  auto bytes = engine::codec::Base64Decode(cipher_text);
  if (!bytes) return std::nullopt;
  return engine::codec::AesCbcDecrypt(key_, iv_, *bytes);
}

bool MasterAccess::SetMaster(std::string_view master_name, std::string_view json_text, MstLoadMode mode) {
  return tables_.SetMaster(master_name, json_text, mode);
}

std::optional<std::string> MasterAccess::ReadBuiltIn(std::string_view data_name, std::string& stored) const {
  if (!engine::IsSafeName(data_name)) {
    world_.log().Error("master table name refused: \"" + std::string(data_name) + "\"");
    return std::nullopt;
  }
  auto text = world_.resources().LoadText(std::string(kResourceDir) + std::string(data_name));
  if (!text) return std::nullopt;
  stored = std::move(*text);
  auto plain = DecryptMaster(stored);
  if (!plain)
    world_.log().Error("master table " + std::string(data_name) +
                       ": built-in text does not decipher; table left as it was");
  return plain;
}

std::string MasterAccess::DefaultMasterLoad(std::string_view data_name) {
  std::string stored;
  if (auto plain = ReadBuiltIn(data_name, stored)) SetMaster(data_name, *plain);
  return stored;
}

engine::HttpHandle MasterAccess::GetJsonString(std::string_view fileName,
                                               std::shared_ptr<std::optional<std::string>> jsonText) {
  if (!engine::IsSafeName(fileName)) {
    world_.log().Error("Master DL Error. table name refused: \"" + engine::LogOutside(fileName) + "\"");
    *jsonText = std::string();
    return {};
  }
  engine::HttpRequest request;
  request.method = engine::HttpRequest::Method::Get;
  request.url = URLAccess::MasterURL(world_) + std::string(fileName) + ".json";
  request.headers = {{"Content-Type", "application/json"},
                     {"Accepted", "application/json"},
                     {"Cache-Control", "no-cache"},
                     {"X-Rorazidev", world_.settings().GetString("app_version")}};
  request.connect_timeout = engine::TimeoutSetting(world_, "net.download_connect_timeout", 5);
  request.total_timeout = engine::TimeoutSetting(world_, "net.download_timeout", 30);
  request.max_body_bytes = URLAccess::MaxAnswerBytes(world_);
  engine::World& world = world_;
  const std::string name(fileName);
  return VYRWebRequest::Request(world_, request, [&world, name, jsonText](const engine::HttpResponse& r) {
    if (r.outcome != engine::HttpOutcome::Answered || r.status >= 400) {
      world.log().Error("master " + name + ": " +
                        (r.outcome == engine::HttpOutcome::Answered
                             ? "HTTP status " + std::to_string(r.status)
                             : engine::LogOutside(r.error)));
      *jsonText = std::string();
      world.log().Error("Master DL Error. RequestError");
      world.log().Error("Master DL Error. NetworkError");
    } else if (r.status == 200) {
      *jsonText = r.body;
    } else {
      world.log().Error("Master DL Error. ResponseCode Error(" + std::to_string(r.status) + ")");
      *jsonText = std::string();
    }
  });
}

std::vector<std::string> MasterAccess::LoadBuiltInTables() {
  std::vector<std::string> order;
  // The list is no table of its own: it is only read here, deciphered once.
  std::string list_text;
  const std::optional<std::string> plain = ReadBuiltIn("list", list_text);
  order.emplace_back("list");
  if (list_text.empty()) {
    world_.log().Error("master version list \"list\" is missing from the built-in resources");
    return order;
  }
  if (!plain) {
    world_.log().Error("master version list \"list\" does not decipher");
    return order;
  }
  std::string error;
  auto rows =
      engine::json::ReadRecordList<VersionList>(*plain, error, [&](std::size_t i, const std::string& why) {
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
