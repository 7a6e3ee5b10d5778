#pragma once
// The builder's reads and writes of its output trees and its master cipher.
#include <filesystem>
#include <optional>
#include <string>

namespace content_builder {

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& p);

// Writes bytes to p (its folders made) unless p already holds them, so an
// unchanged output keeps its time; false when the write failed.
bool WriteIfChanged(const std::filesystem::path& p, const std::string& bytes);

// The master cipher: AES-CBC with the key and IV (raw bytes), as base64.
struct MasterCipher {
  std::string key, iv;
  std::optional<std::string> Encrypt(const std::string& plain) const;
};

}  // namespace content_builder
