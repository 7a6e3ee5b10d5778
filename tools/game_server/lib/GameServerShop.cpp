// The shop endpoint: a purchase of a shop row priced in stones, paid free
// stones first, whose items arrive as a present listed in the answer.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/game_server/lib/GameServer.h"
#include "tools/game_server/lib/GameServerText.h"

namespace tools {

namespace {

using Json = nlohmann::json;
using server_text::ToInt;

constexpr int kStoneItemId = 1002;

}  // namespace

GameServer::Answer GameServer::BuyFromShop(Json& a, const std::string& shop_item_id,
                                           const std::string& buy_count) {
  const int shop_id = ToInt(shop_item_id, -1);
  const int count = ToInt(buy_count, 0);
  if (count <= 0) return {400, ""};
  std::ifstream in(config_.resource_dir / "MasterData" / "MstShopLineup", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  auto plain = Decrypt(ss.str());
  const Json rows = plain ? Json::parse(*plain, nullptr, false) : Json();
  const Json* row = nullptr;
  if (rows.is_array())
    for (const auto& r : rows)
      if (r.is_object() && r.value("mst_id", -1) == shop_id && r.value("payment_item_id", 0) == kStoneItemId)
        row = &r;
  if (!row) return {404, ""};
  const long long cost = static_cast<long long>(row->value("price", 0)) * count;
  const long long free_stones = a.value("free_stone_count", 0), paid = a.value("stone_count", 0);
  if (cost > free_stones + paid) return {409, ""};
  // Free stones are spent first.
  const long long from_free = std::min(cost, free_stones);
  a["free_stone_count"] = free_stones - from_free;
  a["stone_count"] = paid - (cost - from_free);
  const int present_id = state_.value("next_present_id", 1);
  state_["next_present_id"] = present_id + 1;
  const Json present{{"present_id", present_id},
                     {"present_type", 1},
                     {"item_id", row->value("item_id", 0)},
                     {"amount", count},
                     {"message", "shop"}};
  Json kept = present;
  kept["received"] = false;
  a["presents"].push_back(std::move(kept));
  SaveState();
  // The answer carries this purchase's goods only: the client receives them
  // at once, and presents waiting in the box keep their reward dialogs.
  return {200, Envelope(kCodeSuccess,
                        {{"stone_count", a["stone_count"]},
                         {"free_stone_count", a["free_stone_count"]},
                         {"present_list", Encrypt(Json::array({present}).dump())}},
                        &a)
                   .dump()};
}

}  // namespace tools
