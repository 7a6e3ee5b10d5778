#include "game/data/SaveCipher.h"

#include "engine/codec/Crypto.h"
#include "engine/core/Settings.h"

namespace game {

std::string SaveCipher::BytesFromPhrase(std::string_view phrase) {
  if (phrase.empty()) return {};
  std::string out(kBytes, '\0');
  for (std::size_t i = 0; i < kBytes; ++i) out[i] = phrase[i % phrase.size()];
  return out;
}

std::optional<SaveCipher> SaveCipher::FromSettings(const engine::Settings& settings, std::string& error) {
  const std::string key = settings.GetString(kKeyPhraseSetting);
  const std::string iv = settings.GetString(kIvPhraseSetting);
  if (key.empty() || iv.empty()) {
    error = "the save cipher setting \"" + std::string(key.empty() ? kKeyPhraseSetting : kIvPhraseSetting) +
            "\" is missing or empty";
    return std::nullopt;
  }
  return SaveCipher(key, iv);
}

SaveCipher::SaveCipher(std::string_view key_phrase, std::string_view iv_phrase)
    : key_(BytesFromPhrase(key_phrase)), iv_(BytesFromPhrase(iv_phrase)) {}

std::optional<std::string> SaveCipher::Encrypt(std::string_view plain) const {
  return engine::codec::AesCbcEncrypt(key_, iv_, plain);
}

std::optional<std::string> SaveCipher::Decrypt(std::string_view cipher) const {
  return engine::codec::AesCbcDecrypt(key_, iv_, cipher);
}

}  // namespace game
