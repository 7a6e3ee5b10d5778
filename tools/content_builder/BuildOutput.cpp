#include "tools/content_builder/BuildOutput.h"

#include <fstream>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"
#include "engine/core/JsonRead.h"

namespace fs = std::filesystem;

namespace content_builder {

std::optional<std::string> ReadFile(const fs::path& p) { return engine::ReadTextFile(p, nullptr); }

bool WriteIfChanged(const fs::path& p, const std::string& bytes) {
  if (auto old = ReadFile(p); old && *old == bytes) return true;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

std::optional<std::string> MasterCipher::Encrypt(const std::string& plain) const {
  auto c = engine::codec::AesCbcEncrypt(key, iv, plain);
  if (!c) return std::nullopt;
  return engine::codec::Base64Encode(*c);
}

}  // namespace content_builder
