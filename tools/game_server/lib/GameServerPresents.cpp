// The endpoints of a logged-in account's advert viewings (a daily allowance)
// and presents; its purchases (GameServerShop.cpp) arrive as presents.
#include <chrono>
#include <cstdint>

#include "tools/game_server/lib/GameServer.h"
#include "tools/game_server/lib/GameServerText.h"

namespace tools {

namespace {

using Json = nlohmann::json;
using server_text::Split;
using server_text::ToInt;

std::int64_t DayNumber() {
  using namespace std::chrono;
  return duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
}

// Minutes from now to the server's next day (UTC midnight), at least 1.
int MinutesToNextDay() {
  using namespace std::chrono;
  const auto now = duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
  const int left = static_cast<int>(24 * 60 - now % (24 * 60));
  return left < 1 ? 1 : left;
}

}  // namespace

void GameServer::RefreshDay(Json& account) {
  const std::int64_t today = DayNumber();
  if (account.value("ads_day", std::int64_t{-1}) != today) {
    account["ads_day"] = today;
    account["ads_left"] = config_.ads_per_day;
  }
}

std::string GameServer::PresentListText(const Json& account) const {
  Json list = Json::array();
  for (const auto& p : account.value("presents", Json::array()))
    if (!p.value("received", false))
      list.push_back(Json{{"present_id", p.value("present_id", 0)},
                          {"present_type", p.value("present_type", 0)},
                          {"item_id", p.value("item_id", 0)},
                          {"amount", p.value("amount", 0)},
                          {"message", p.value("message", std::string())}});
  return Encrypt(list.dump());
}

void GameServer::MarkReceived(Json& account, const std::string& receive_id) {
  if (receive_id.empty()) return;
  auto plain = Decrypt(receive_id);
  if (!plain) return;
  Json rec = Json::parse(*plain, nullptr, false);
  if (!rec.is_object() || !rec["receiveList"].is_array()) return;
  for (const auto& entry : rec["receiveList"]) {
    if (!entry.is_string()) continue;
    const auto parts = Split(entry.get<std::string>(), '-');
    if (parts.size() != 2) continue;
    const int type = ToInt(parts[0], -1), id = ToInt(parts[1], -1);
    for (auto& p : account["presents"])
      if (p.value("present_type", 0) == type && p.value("present_id", 0) == id) p["received"] = true;
  }
}

GameServer::Answer GameServer::HandleAccountEndpoint(const std::string& endpoint, Json& a,
                                                     const std::map<std::string, std::string>& form) {
  auto field = [&](const std::string& name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
  };
  auto ads_numbers = [&] {
    RefreshDay(a);
    const int left = a.value("ads_left", 0);
    const int wait = left > 0 ? 0 : MinutesToNextDay();
    return Json{{"daily_count", left}, {"disactive_minute", wait % 60}, {"disactive_hour", wait / 60}};
  };
  if (endpoint == "user/watch_ads") {
    RefreshDay(a);
    if (a.value("ads_left", 0) <= 0) return {409, ""};
    a["ads_left"] = a.value("ads_left", 0) - 1;
    SaveState();
    return {200, Envelope(kCodeSuccess, ads_numbers(), &a).dump()};
  }
  if (endpoint == "present/list" || endpoint == "present/receive") {
    MarkReceived(a, field("receive_id"));
    SaveState();
    Json response = endpoint == "present/list" ? ads_numbers() : Json::object();
    response["present_list"] = PresentListText(a);
    return {200, Envelope(kCodeSuccess, std::move(response), &a).dump()};
  }
  if (endpoint == "shop/buy") return BuyFromShop(a, field("shop_item_id"), field("buy_count"));
  return {404, ""};
}

}  // namespace tools
