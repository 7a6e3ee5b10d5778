// The forms of the request kinds of ApiRequests.h.
#include "engine/core/World.h"
#include "game/data/SaveTypes.h"
#include "game/frame/Utility.h"
#include "game/net/ApiRequests.h"

namespace game::Api {

namespace {
std::string PlatformText() { return std::to_string(static_cast<int>(Utility::GetPlatformID())); }
}  // namespace

namespace Request {

void Standard::Myaccount::addField(engine::HttpFields& form) {
  form.emplace_back("platform", PlatformText());
}

void Standard::HandoverAccount::addField(engine::HttpFields& form) {
  form.emplace_back("id", std::to_string(_id));
  form.emplace_back("handover_pass", _handover_pass);
  form.emplace_back("platform", PlatformText());
}

void User::Ads::addField(engine::HttpFields& form) {
  form.emplace_back("item_id", std::to_string(_itemId));
  form.emplace_back("amount", std::to_string(_amount));
}

void Present::PresentList::addField(engine::HttpFields& form) {
  RecParamReceiveList list;
  for (const auto& p : ListOrEmpty(world().State<GlobalData>().SaveData.presentReceivedTmpData.presentList))
    list.Add(p.present_type, p.present_id);
  list.AddTo(world(), form);
}

void Present::PresentReceive::addField(engine::HttpFields& form) {
  RecParamReceiveList list;
  for (const auto& p : presentData) list.Add(p.present_type, p.present_id);
  list.AddTo(world(), form);
}

void Payment::ShopPurchase::addField(engine::HttpFields& form) {
  form.emplace_back("shop_item_id", std::to_string(_shop_id));
  form.emplace_back("buy_count", std::to_string(_buy_count));
}

void Asset::Info::addField(engine::HttpFields& form) { form.emplace_back("platform", PlatformText()); }

}  // namespace Request
}  // namespace game::Api
