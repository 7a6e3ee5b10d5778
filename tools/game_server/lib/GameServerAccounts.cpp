// The parts every game endpoint shares: the answer's envelope, the account
// an identity header names, and the random passes of new accounts.
#include <random>

#include "tools/game_server/lib/GameServer.h"
#include "tools/game_server/lib/GameServerText.h"

namespace tools {

using Json = nlohmann::json;
using server_text::Split;
using server_text::ToInt;

// Reads state_ without locking, so the caller holds mutex_. An account keeps its user_id as text
// while the envelope carries a number, 0 when there is no account; a null response goes out as {}.
Json GameServer::Envelope(int code, Json response, const Json* account) const {
  int user_id = 0;
  if (account) user_id = ToInt((*account).value("user_id", std::string()), 0);
  return Json{{"code", code},
              {"app_ver", state_.value("app_ver", std::string("1.0.5"))},
              {"message", ""},
              {"user_id", user_id},
              {"response", response.is_null() ? Json::object() : std::move(response)}};
}

// The plain header has exactly four fields parted by ';', the third the user id and the fourth the
// pass. The pointer leads into state_, so use it only while mutex_ is held.
Json* GameServer::AccountFor(const std::string& header_plain) {
  const auto parts = Split(header_plain, ';');
  if (parts.size() != 4 || parts[2].empty()) return nullptr;
  auto& accounts = state_["accounts"];
  auto it = accounts.find(parts[2]);
  if (it == accounts.end() || it->value("pass", std::string()) != parts[3]) return nullptr;
  return &*it;
}

std::string GameServer::RandomPass() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device rd;
  std::string pass;
  // sizeof counts the closing NUL too, so one less keeps the index within the 62 characters.
  for (int i = 0; i < 24; ++i) pass.push_back(kChars[rd() % (sizeof(kChars) - 1)]);
  return pass;
}

}  // namespace tools
