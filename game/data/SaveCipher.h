#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace game {

// The save file's cipher: AES-128-CBC with PKCS7 padding over the whole byte
// string, with a 16-byte key and a 16-byte initialisation vector each made
// from a pass phrase: byte i (0 to 15) is byte (i mod n) of the phrase's n
// UTF-8 bytes, so a phrase of 16 bytes or more gives its first 16 and a
// shorter one is repeated. The same vector serves every save. The phrases are
// settings; neither they nor the key bytes ever reach a log line or an error.
class SaveCipher {
 public:
  static constexpr std::string_view kKeyPhraseSetting = "save.key_phrase";
  static constexpr std::string_view kIvPhraseSetting = "save.iv_phrase";
  static constexpr std::size_t kBytes = 16;

  // The 16 bytes of a phrase; empty for an empty phrase.
  static std::string BytesFromPhrase(std::string_view phrase);

  // The cipher of the two phrase settings; nullopt, and the missing setting's
  // name in error, when either is missing, empty or not a string.
  static std::optional<SaveCipher> FromSettings(const engine::Settings& settings, std::string& error);

  // Both phrases must be non-empty.
  SaveCipher(std::string_view key_phrase, std::string_view iv_phrase);

  std::optional<std::string> Encrypt(std::string_view plain) const;
  // nullopt when the text does not decipher: not whole blocks, cut short, bad
  // padding (the usual sign of a wrong key or a foreign file).
  std::optional<std::string> Decrypt(std::string_view cipher) const;

 private:
  std::string key_;
  std::string iv_;
};

}  // namespace game
