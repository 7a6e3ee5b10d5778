// fuzz_codec: Base64, zlib and the ciphers (engine/codec, the save cipher,
// the master cipher) on arbitrary bytes. The first byte picks the operation,
// the rest is its input:
//   0 Base64Decode         a text it takes is what Base64Encode writes for the bytes
//   1 ZlibDecompress       the bytes of a stream it takes compress and inflate back
//   2 AesCbcDecrypt        key (16 or 32 bytes), IV (16), cipher text; a text that
//                          deciphers is what AesCbcEncrypt makes of the plain text
//   3 SaveCipher::Decrypt  two length-prefixed pass phrases, then the cipher text; the same
//   4 DecryptMaster        a master cipher text under the game's phrases; the same
//   5 round trips          the rest as plain data comes back from each encoding unchanged
// Nothing may crash, whatever the bytes.
//
// Built only by tests/fuzz/fuzz.cmake, which defines FUZZ_TARGET_BUILD; the
// build of the test folders sees this file too and compiles it empty.
#ifdef FUZZ_TARGET_BUILD

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/codec/Zlib.h"
#include "engine/core/Settings.h"
#include "game/GameSetup.h"
#include "game/data/MasterAccess.h"
#include "game/data/SaveCipher.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace engine::codec;

constexpr int kOperations = 6;

// A World with the game's settings (the master cipher's phrases).
engine::World& GameSettingsWorld() {
  static const std::unique_ptr<engine::World> world = [] {
    auto w = fuzz_support::MakeWorld(fuzz_support::Dir().Fresh("world"));
    game::SetupGameWorld(*w, {});
    return w;
  }();
  return *world;
}

// Takes a byte that gives a length, then that many bytes (fewer at the end of the input).
std::string_view TakePrefixed(std::string_view& in) {
  if (in.empty()) return {};
  const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(in[0]), in.size() - 1);
  const std::string_view part = in.substr(1, n);
  in.remove_prefix(1 + n);
  return part;
}

std::string_view Take(std::string_view& in, std::size_t n) {
  const std::string_view part = in.substr(0, std::min(n, in.size()));
  in.remove_prefix(part.size());
  return part;
}

void Base64(std::string_view text) {
  const auto bytes = Base64Decode(text);
  if (bytes) FUZZ_CHECK(Base64Encode(*bytes) == text);
}

void Inflate(std::string_view stream) {
  const auto bytes = ZlibDecompress(stream);
  if (!bytes) return;
  const auto again = ZlibDecompress(ZlibCompress(*bytes));
  FUZZ_CHECK(again && *again == *bytes);
}

void Decipher(bool aes256, std::string_view in) {
  const std::string_view key = Take(in, aes256 ? 32 : 16);
  const std::string_view iv = Take(in, 16);
  const auto plain = AesCbcDecrypt(key, iv, in);
  if (!plain) return;
  FUZZ_CHECK(key.size() == 16 || key.size() == 32);
  FUZZ_CHECK(iv.size() == 16);
  const auto cipher = AesCbcEncrypt(key, iv, *plain);
  FUZZ_CHECK(cipher && *cipher == in);
}

void SaveDecipher(std::string_view in) {
  const std::string_view key_phrase = TakePrefixed(in);
  const std::string_view iv_phrase = TakePrefixed(in);
  if (key_phrase.empty() || iv_phrase.empty()) return;  // the cipher wants two phrases
  const game::SaveCipher cipher(key_phrase, iv_phrase);
  const auto plain = cipher.Decrypt(in);
  if (!plain) return;
  const auto again = cipher.Encrypt(*plain);
  FUZZ_CHECK(again && *again == in);
}

void MasterDecipher(std::string_view text) {
  const game::MasterAccess access(GameSettingsWorld());
  const auto plain = access.DecryptMaster(text);
  if (plain) FUZZ_CHECK(access.EncryptMaster(*plain) == text);
}

void RoundTrips(std::string_view plain) {
  const auto b64 = Base64Decode(Base64Encode(plain));
  FUZZ_CHECK(b64 && *b64 == plain);

  // The first byte (when there is one) picks the level: -1 (zlib's default) to 9.
  const int level = plain.empty() ? 6 : static_cast<unsigned char>(plain[0]) % 11 - 1;
  const auto inflated = ZlibDecompress(ZlibCompress(plain, level));
  FUZZ_CHECK(inflated && *inflated == plain);

  const auto digest = Sha256("fuzz");
  const std::string key(reinterpret_cast<const char*>(digest.data()), digest.size());
  for (const std::string_view k : {std::string_view(key).substr(0, 16), std::string_view(key)}) {
    const auto cipher = AesCbcEncrypt(k, std::string_view(key).substr(8, 16), plain);
    FUZZ_CHECK(cipher && cipher->size() % 16 == 0 && cipher->size() > plain.size());
    const auto back = AesCbcDecrypt(k, std::string_view(key).substr(8, 16), *cipher);
    FUZZ_CHECK(back && *back == plain);
  }

  const game::SaveCipher save("fuzz-key-phrase", "iv");
  const auto save_cipher = save.Encrypt(plain);
  FUZZ_CHECK(save_cipher.has_value());
  const auto save_back = save.Decrypt(*save_cipher);
  FUZZ_CHECK(save_back && *save_back == plain);

  const game::MasterAccess access(GameSettingsWorld());
  const auto master_back = access.DecryptMaster(access.EncryptMaster(plain));
  FUZZ_CHECK(master_back && *master_back == plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int op = data[0] % kOperations;
  const bool wide_key = (data[0] / kOperations) % 2 == 1;
  const std::string_view in = fuzz_support::AsText(data + 1, size - 1);
  switch (op) {
    case 0:
      Base64(in);
      break;
    case 1:
      Inflate(in);
      break;
    case 2:
      Decipher(wide_key, in);
      break;
    case 3:
      SaveDecipher(in);
      break;
    case 4:
      MasterDecipher(in);
      break;
    default:
      RoundTrips(in);
      break;
  }
  return 0;
}

#endif  // FUZZ_TARGET_BUILD
