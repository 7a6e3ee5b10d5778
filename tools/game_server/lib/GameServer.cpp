// The server's state (made, copied, written back) and its master cipher.
#include "tools/game_server/lib/GameServer.h"

#include <fstream>

#include "engine/codec/Base64.h"
#include "engine/codec/Crypto.h"

namespace tools {

namespace {

using Json = nlohmann::json;

// Gives the first size bytes of the phrase's SHA-256 as raw bytes, not hex; size must not exceed
// the digest's 32.
std::string Digest(const std::string& phrase, std::size_t size) {
  const auto d = engine::codec::Sha256(phrase);
  return std::string(reinterpret_cast<const char*>(d.data()), size);
}

}  // namespace

// Both digests read config_, not the moved-from parameter. That works because the class declares
// config_ before key_ and iv_, and members are initialised in that order.
GameServer::GameServer(Config config)
    : config_(std::move(config)), key_(Digest(config_.key_phrase, 32)), iv_(Digest(config_.iv_phrase, 16)) {
  state_ = config_.start_state.is_object() ? config_.start_state : Json::object();
  if (!config_.state_file.empty()) {
    std::ifstream in(config_.state_file);
    if (in) {
      // With exceptions off, damaged text parses to a discarded value, which is no object, so the
      // start state stays in force.
      Json loaded = Json::parse(in, nullptr, false);
      if (loaded.is_object()) state_ = std::move(loaded);
    }
  }
  // These defaults fill gaps only: a loaded value stays, except an "accounts" that is no object,
  // since lookups by user id need one.
  if (!state_.contains("mode")) state_["mode"] = "normal";
  if (!state_.contains("app_ver")) state_["app_ver"] = "1.0.5";
  if (!state_.contains("next_user_id")) state_["next_user_id"] = 100001;
  if (!state_.contains("accounts") || !state_["accounts"].is_object()) state_["accounts"] = Json::object();
  tree_asset_list_ = TreeAssetList();
}

std::string GameServer::Encrypt(const std::string& plain) const {
  auto c = engine::codec::AesCbcEncrypt(key_, iv_, plain);
  return c ? engine::codec::Base64Encode(*c) : std::string();
}

std::optional<std::string> GameServer::Decrypt(const std::string& cipher) const {
  auto bytes = engine::codec::Base64Decode(cipher);
  if (!bytes) return std::nullopt;
  return engine::codec::AesCbcDecrypt(key_, iv_, *bytes);
}

void GameServer::SetAssetList(Json list) {
  std::lock_guard lock(mutex_);
  asset_list_ = std::move(list);
}

void GameServer::SetMode(const std::string& mode) {
  std::lock_guard lock(mutex_);
  state_["mode"] = mode;
}

Json GameServer::StateCopy() const {
  std::lock_guard lock(mutex_);
  return state_;
}

// The caller holds mutex_. It is not taken here, because the callers already have it and a
// std::mutex cannot be locked twice by one thread.
void GameServer::SaveState() {
  if (config_.state_file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(config_.state_file.parent_path(), ec);
  const auto tmp = config_.state_file.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, and a failed write returns early,
    // leaving the previous state file as it was.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << state_.dump(1);
    if (!out) return;
  }
  std::filesystem::rename(tmp, config_.state_file, ec);
}

}  // namespace tools
