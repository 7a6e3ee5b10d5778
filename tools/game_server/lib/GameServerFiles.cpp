// The files the server serves: replaced files and the server tree's (the
// bundles and their list), and the master tables of the resource tree.
#include <fstream>
#include <sstream>

#include "engine/resource/ResourcePath.h"
#include "tools/game_server/lib/GameServer.h"
#include "tools/game_server/lib/GameServerText.h"

namespace tools {

using Json = nlohmann::json;
using server_text::Split;

std::optional<std::string> GameServer::FileAt(const std::string& path) const {
  {
    std::lock_guard lock(mutex_);
    const auto it = files_.find(path);
    if (it != files_.end()) return it->second;
  }
  // A file of the server tree: every segment a safe name, so no request
  // reaches outside the tree.
  if (config_.server_tree.empty() || path.empty()) return std::nullopt;
  for (const std::string& segment : Split(path, '/'))
    if (!engine::IsSafeName(segment)) return std::nullopt;
  const std::filesystem::path file = config_.server_tree / path;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<nlohmann::json> GameServer::TreeAssetList() const {
  if (config_.server_tree.empty()) return std::nullopt;
  std::ifstream in(config_.server_tree / kAssetListFile, std::ios::binary);
  if (!in) return std::nullopt;
  Json list = Json::parse(in, nullptr, false);
  if (!list.is_array()) return std::nullopt;
  return list;
}

GameServer::Answer GameServer::HandleTable(const std::string& name) {
  if (!engine::IsSafeName(name)) return {404, ""};
  {
    std::lock_guard lock(mutex_);
    auto it = replaced_tables_.find(name);
    if (it != replaced_tables_.end()) return {200, Encrypt(it->second)};
  }
  std::ifstream in(config_.resource_dir / "MasterData" / name, std::ios::binary);
  if (!in) return {404, ""};
  std::stringstream ss;
  ss << in.rdbuf();
  return {200, ss.str()};
}

}  // namespace tools
