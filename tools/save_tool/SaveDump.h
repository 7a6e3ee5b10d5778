#pragma once
// The save tool's "dump": a save file's records as readable JSON. Header-only
// so that a test program can run the very code the tool runs.
#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "game/data/SaveCipher.h"
#include "game/data/SaveData.h"
#include "game/data/SaveJson.h"

namespace save_tool {

struct DumpResult {
  bool ok = false;
  std::string text;   // the JSON, when ok
  std::string error;  // what failed, naming the file, when not
};

// The records as JSON indented by two spaces. A text field that is not valid
// UTF-8 (the game loads and keeps such bytes as they are) is written with
// U+FFFD in place of each bad byte sequence, so a damaged name never stops
// the dump.
// Unless show_secrets, the account pass (userData.uuid) is shown as "***"
// when the file holds one.
inline std::string RecordsAsJson(const game::SaveData& save, bool show_secrets = false) {
  auto json = game::SaveToJson(save);
  if (!show_secrets && save.userData.uuid && !save.userData.uuid->empty()) json["userData"]["uuid"] = "***";
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Reads, deciphers (pass phrases from the World's settings) and decodes the
// file as the game does, before the version migrations. The file is never
// changed and a pass phrase never appears in the error.
inline DumpResult DumpSaveFile(engine::World& world, const std::filesystem::path& file,
                               bool show_secrets = false) {
  DumpResult result;
  const auto bytes = world.files().ReadAll(file);
  if (!bytes) {
    result.error = file.string() + ": cannot be read";
    return result;
  }
  std::string error;
  const auto cipher = game::SaveCipher::FromSettings(world.settings(), error);
  if (!cipher) {
    result.error = error;
    return result;
  }
  const auto plain = cipher->Decrypt(*bytes);
  if (!plain) {
    result.error = file.string() + " (" + std::to_string(bytes->size()) +
                   " bytes) does not decipher: a damaged file, or other pass phrases";
    return result;
  }
  game::SaveData save(world);
  if (!save.Deserialize(*plain, error)) {
    result.error = file.string() + " does not decode: " + error;
    return result;
  }
  result.ok = true;
  result.text = RecordsAsJson(save, show_secrets);
  return result;
}

}  // namespace save_tool
