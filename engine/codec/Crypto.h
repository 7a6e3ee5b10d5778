#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::codec {

std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// AES in CBC mode with PKCS7 padding: a 16-byte key selects AES-128, a 32-byte
// key AES-256; the IV is 16 bytes. Any other size gives nullopt. The cipher
// text is a whole number of 16-byte blocks (an empty text gives one block).
std::optional<std::string> AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain);

// Inverse of AesCbcEncrypt; nullopt on wrong key or IV size, a cipher text that
// is empty or not a whole number of blocks, or bad padding (which is how a
// wrong key usually shows, though not always).
std::optional<std::string> AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher);

}  // namespace engine::codec
