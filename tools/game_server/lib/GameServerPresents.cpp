// The endpoints of a logged-in account's advert viewings (a daily allowance)
// and presents; its purchases (GameServerShop.cpp) arrive as presents. Also
// the presents and stones a test or the start state gives an account.
#include <chrono>
#include <cstdint>

#include "tools/game_server/lib/GameServer.h"
#include "tools/game_server/lib/GameServerText.h"

namespace tools {

namespace {

using Json = nlohmann::json;
using server_text::Split;
using server_text::ToInt;

constexpr int kStoneItemId = 1002;

// Whole days since the clock's epoch, counted in UTC: 49 hours make day 2.
std::int64_t DayNumber() {
  using namespace std::chrono;
  return duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
}

// Minutes from now to the server's next day (UTC midnight), at least 1.
int MinutesToNextDay() {
  using namespace std::chrono;
  const auto now = duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
  // At 23:50 UTC, now % 1440 is 1430 and 10 minutes are left; at midnight itself the full 1440
  // are.
  const int left = static_cast<int>(24 * 60 - now % (24 * 60));
  return left < 1 ? 1 : left;
}

}  // namespace

// Refills the allowance once per day and changes nothing on further calls that day. An account
// without "ads_day" reads as -1, which is never today, so a new account is filled at once. Only
// the JSON in memory changes; saving is up to the caller.
void GameServer::RefreshDay(Json& account) {
  const std::int64_t today = DayNumber();
  if (account.value("ads_day", std::int64_t{-1}) != today) {
    account["ads_day"] = today;
    account["ads_left"] = config_.ads_per_day;
  }
}

// The list travels as cipher text inside the answer's JSON, so the client deciphers it separately.
// Received presents stay in the state but are left out here.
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

// receive_id is cipher text of an object whose "receiveList" holds strings of the form type-id:
// "1-7" marks the present of type 1 with id 7. Input that is empty or malformed is passed over
// without an error, and the request goes on. Presents already received are skipped, so a repeated
// entry adds its stones only once.
void GameServer::MarkReceived(Json& account, const std::string& receive_id) {
  if (receive_id.empty()) return;
  auto plain = Decrypt(receive_id);
  if (!plain) return;
  Json rec = Json::parse(*plain, nullptr, false);
  // On a non-const object, [] adds a missing key as null, which then fails the array test.
  if (!rec.is_object() || !rec["receiveList"].is_array()) return;
  for (const auto& entry : rec["receiveList"]) {
    if (!entry.is_string()) continue;
    const auto parts = Split(entry.get<std::string>(), '-');
    if (parts.size() != 2) continue;
    const int type = ToInt(parts[0], -1), id = ToInt(parts[1], -1);
    for (auto& p : account["presents"])
      if (p.value("present_type", 0) == type && p.value("present_id", 0) == id &&
          !p.value("received", false)) {
        p["received"] = true;
        // Stones are the server's to count: a received stone present adds to the free ones.
        if (p.value("item_id", 0) == kStoneItemId)
          account["free_stone_count"] = account.value("free_stone_count", 0) + p.value("amount", 0);
      }
  }
}

// Expects an account that already has its "presents" array, and overwrites both stone counts, with
// 0 where the gifts name none. Present ids come from one counter in state_ shared by all new
// accounts. The caller holds mutex_ and saves afterwards.
void GameServer::GiveNewAccountGifts(Json& account) {
  // A copy, so moving the counter on in state_ below does not disturb the list being walked.
  const Json gifts = state_.value("new_account", Json::object());
  if (!gifts.is_object()) return;
  account["stone_count"] = gifts.value("stone_count", 0);
  account["free_stone_count"] = gifts.value("free_stone_count", 0);
  for (const auto& g : gifts.value("presents", Json::array())) {
    if (!g.is_object()) continue;
    const int present_id = state_.value("next_present_id", 1);
    state_["next_present_id"] = present_id + 1;
    account["presents"].push_back(Json{{"present_id", present_id},
                                       {"present_type", g.value("present_type", 1)},
                                       {"item_id", g.value("item_id", 0)},
                                       {"amount", g.value("amount", 0)},
                                       {"message", g.value("message", std::string())},
                                       {"received", false}});
  }
}

// The id is taken as given, without a check for duplicates and without touching "next_present_id".
// MarkReceived marks every unreceived present that matches, so two with the same type and id are
// received together.
bool GameServer::AddPresent(const std::string& user_id, int present_id, int present_type, int item_id,
                            int amount, const std::string& message) {
  std::lock_guard lock(mutex_);
  auto it = state_["accounts"].find(user_id);
  if (it == state_["accounts"].end()) return false;
  // push_back throws on a value that is neither array nor null, so anything else is first replaced
  // by an empty array.
  if (!(*it)["presents"].is_array()) (*it)["presents"] = Json::array();
  (*it)["presents"].push_back(Json{{"present_id", present_id},
                                   {"present_type", present_type},
                                   {"item_id", item_id},
                                   {"amount", amount},
                                   {"message", message},
                                   {"received", false}});
  SaveState();
  return true;
}

// Sets both counts outright instead of adding to them, and saves before returning.
bool GameServer::SetStones(const std::string& user_id, int stone_count, int free_stone_count) {
  std::lock_guard lock(mutex_);
  auto it = state_["accounts"].find(user_id);
  if (it == state_["accounts"].end()) return false;
  (*it)["stone_count"] = stone_count;
  (*it)["free_stone_count"] = free_stone_count;
  SaveState();
  return true;
}

// The account refers into state_, and HandleApi holds mutex_ throughout, so changes made here are
// what SaveState writes.
GameServer::Answer GameServer::HandleAccountEndpoint(const std::string& endpoint, Json& a,
                                                     const std::map<std::string, std::string>& form) {
  auto field = [&](const std::string& name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
  };
  // The wait is 0 while viewings are left; otherwise it is split, so 130 minutes give an hour
  // value of 2 and a minute value of 10.
  auto ads_numbers = [&] {
    RefreshDay(a);
    const int left = a.value("ads_left", 0);
    const int wait = left > 0 ? 0 : MinutesToNextDay();
    return Json{{"daily_count", left}, {"disactive_minute", wait % 60}, {"disactive_hour", wait / 60}};
  };
  // The refresh comes before the test, or yesterday's used-up allowance would refuse the first
  // viewing of a new day. With 5 left, the answer reports 4.
  if (endpoint == "user/watch_ads") {
    RefreshDay(a);
    if (a.value("ads_left", 0) <= 0) return {409, ""};
    a["ads_left"] = a.value("ads_left", 0) - 1;
    SaveState();
    return {200, Envelope(kCodeSuccess, ads_numbers(), &a).dump()};
  }
  // Receiving comes before listing, so presents taken by this request are already gone from the
  // list it returns, and their stones are counted. Both endpoints accept receive_id; only
  // present/list adds the advert numbers.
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
