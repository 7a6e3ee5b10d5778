// The game endpoints over the server's JSON state: the check, the modes'
// answers, accounts (made and handed over), a player's stones and the asset
// list; a logged-in account's adverts, presents and shop in
// GameServerPresents.cpp.
#include "tools/game_server/lib/GameServer.h"
#include "tools/game_server/lib/GameServerText.h"

namespace tools {

namespace {

using Json = nlohmann::json;
using server_text::MaskIdentity;
using server_text::ToInt;

}  // namespace

// Holds mutex_ from here to the answer, so the helpers called below must not lock it themselves.
// The order matters: the server's mode first, then the endpoints that need no identity, then those
// of a logged-in account.
GameServer::Answer GameServer::HandleApi(const std::string& endpoint,
                                         const std::map<std::string, std::string>& form,
                                         const std::string& header_text, LoggedRequest& logged) {
  std::lock_guard lock(mutex_);
  std::optional<std::string> header_plain;
  if (!header_text.empty()) header_plain = Decrypt(header_text);
  // Set before any answer is chosen, so that requests refused or turned away by the mode are
  // logged with their masked identity too.
  if (header_plain) logged.header = MaskIdentity(*header_plain);
  const std::string mode = state_.value("mode", std::string("normal"));
  // The mode answers every endpoint with HTTP 200 and its own code in the envelope, whether or not
  // the header names an account.
  if (mode == "maintenance") return {200, Envelope(kCodeMaintenance, {}, nullptr).dump()};
  if (mode == "version_up") return {200, Envelope(kCodeVersionUp, {}, nullptr).dump()};
  auto field = [&](const std::string& name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
  };

  if (endpoint == "standard/check") return {200, Envelope(kCodeSuccess, {}, nullptr).dump()};
  if (endpoint == "standard/myaccount") {
    // The counter is moved on in the same step: the first account of a fresh state gets 100001 and
    // leaves 100002 for the next.
    const int id = state_.value("next_user_id", 100001);
    state_["next_user_id"] = id + 1;
    Json account{
        {"user_id", std::to_string(id)}, {"pass", RandomPass()},      {"stone_count", 0},
        {"free_stone_count", 0},         {"presents", Json::array()}, {"handover_pass", RandomPass()}};
    // The day's adverts and the gifts must be in place before the account is copied into state_;
    // later changes to this local would not reach the stored one.
    RefreshDay(account);
    GiveNewAccountGifts(account);
    state_["accounts"][std::to_string(id)] = account;
    SaveState();
    return {200,
            Envelope(kCodeSuccess, {{"user_id", account["user_id"]}, {"pass", account["pass"]}}, &account)
                .dump()};
  }
  // The id and handover pass come from the form, not the header. An empty pass is refused
  // outright, as it would otherwise match an account that has none. A successful handover replaces
  // the handover pass, so each works once, while the login pass stays the same.
  if (endpoint == "standard/handover_account") {
    const std::string id = field("id");
    auto& accounts = state_["accounts"];
    auto it = accounts.find(id);
    if (it == accounts.end() || field("handover_pass").empty() ||
        it->value("handover_pass", std::string()) != field("handover_pass"))
      return {403, ""};
    (*it)["handover_pass"] = RandomPass();
    SaveState();
    return {200, Envelope(kCodeSuccess, {{"user_id", ToInt(id, 0)}, {"pass", (*it)["pass"]}}, &*it).dump()};
  }
  // A missing header, one that does not decipher and one that matches no account all end in the
  // same 403.
  Json* account = header_plain ? AccountFor(*header_plain) : nullptr;
  if (!account) return {403, ""};
  Json& a = *account;
  if (endpoint == "user/info")
    return {200,
            Envelope(kCodeSuccess,
                     {{"stone_count", a["stone_count"]}, {"free_stone_count", a["free_stone_count"]}}, &a)
                .dump()};
  if (endpoint == "asset/info") {
    // A list that was set wins even when it is empty, since the test is for presence, not content;
    // the state's own "assets" come last.
    Json list = asset_list_        ? *asset_list_
                : tree_asset_list_ ? *tree_asset_list_
                                   : state_.value("assets", Json::array());
    return {200, Envelope(kCodeSuccess, {{"manifest", list}}, &a).dump()};
  }
  return HandleAccountEndpoint(endpoint, a, form);
}

}  // namespace tools
