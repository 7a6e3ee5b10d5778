#include "game/frame/ads/VYRAds.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerTelemetryManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/ads/AdsRewardManager.h"
#include "game/frame/ads/AdsService.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/net/ConnectionView.h"

namespace game {

namespace {
void Show(engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* p = o.Get()) p->SetActive(on);
}
void Write(engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* p = t.Get()) p->text = s;
}
}  // namespace

void VYRAds::Describe(engine::TypeBuilder<VYRAds>& t) {
  t.Field("item_icon", &VYRAds::item_icon)
      .Field("amount_text", &VYRAds::amount_text)
      .Field("ads_button", &VYRAds::ads_button)
      .Field("daily_count_text", &VYRAds::daily_count_text)
      .Field("movie_bonus_disactive", &VYRAds::movie_bonus_disactive)
      .Field("disactive_hour_root", &VYRAds::disactive_hour_root)
      .Field("disactive_time_hour", &VYRAds::disactive_time_hour)
      .Field("disactive_minute_root", &VYRAds::disactive_minute_root)
      .Field("disactive_time_minute", &VYRAds::disactive_time_minute)
      .Action("ShowAds", &VYRAds::ShowAds);
}

void VYRAds::Awake() {
  api_ = std::make_unique<Api::Request::User::Ads>(world());
  if (IsReachable(world()))
    AdsService::Of(world()).Initialize(world(), world().settings().GetString("ads.user_code"));
}

void VYRAds::Start() {
  // Drawn once every object of the scene is awake, so that the icon's
  // display-object factory is up.
  SetRewardItem();
  Show(ads_button, false);
  Show(movie_bonus_disactive, false);
}

void VYRAds::SetRewardItem() {
  engine::World& w = world();
  if (PlayerItemManager::GetItemAmount(w, FIRST_PRESENT_ITEM_ID) != 0) {
    rewardItem_ = AdsRewardManager::GetLotteryItem(w, TsukaimaManager::GetHighestTotalLv(w));
  } else {
    rewardItem_ = MstAdsReward{};
    rewardItem_.item_id = FIRST_PRESENT_ITEM_ID;
    rewardItem_.amount = FIRST_PRESENT_ITEM_AMOUNT;
  }
  if (ItemIcon* icon = item_icon.Get()) icon->SetIconWithoutFrame(rewardItem_.item_id);
  Write(amount_text, "x" + std::to_string(rewardItem_.amount));
}

void VYRAds::SetDailyCount(int dCount, int disactiveHour, int disactiveMinute) {
  world().log().Info("setDailyCount" + std::to_string(dCount));
  dailyCount = dCount;
  if (!counted_) {
    counted_ = true;
    SetRewardItem();
  }
  if (dCount != 0) {
    Show(ads_button, true);
    Show(movie_bonus_disactive, false);
    Show(disactive_hour_root, false);
    Show(disactive_minute_root, false);
  } else {
    Show(ads_button, false);
    Show(movie_bonus_disactive, true);
    const bool hours = disactiveHour > 0;
    if (hours)
      Write(disactive_time_hour, std::to_string(disactiveHour));
    else
      Write(disactive_time_minute, std::to_string(disactiveMinute));
    Show(disactive_hour_root, hours);
    Show(disactive_minute_root, !hours);
  }
  Write(daily_count_text, std::to_string(dailyCount));
}

bool VYRAds::isReady() { return AdsService::Of(world()).IsReady(world()); }

void VYRAds::ShowAds() {
  if (adsShowFlag || reporting_ || dailyCount == 0) return;
  if (!AdsService::Of(world()).IsSupported(world())) {
    world().log().Info("ads not supported");
    return;
  }
  adsResult = RESULT::NONE;
  adsShowFlag = true;
  StartRoutine(CoShowAds());
}

void VYRAds::EndShow(RESULT result) {
  adsResult = result;
  adsShowFlag = false;
  ConnectionView::End(world());
}

engine::Routine VYRAds::CoShowAds() {
  engine::World& w = world();
  AdsService& ads = AdsService::Of(w);
  ConnectionView::Show(w);
  if (!IsReachable(w)) {
    EndShow(RESULT::FAILED);
    co_return;
  }
  for (int waits = 0; !ads.IsInitialized(); ++waits) {
    if (waits == kWaits) {
      w.log().Info("ads view cancel [initialize]");
      EndShow(RESULT::FAILED);
      co_return;
    }
    ads.Initialize(w, w.settings().GetString("ads.user_code"));
    co_await engine::Seconds(kWaitSeconds);
  }
  for (int waits = 0; !isReady(); ++waits) {
    if (waits == kWaits) {
      w.log().Info("ads view cancel [ready]");
      EndShow(RESULT::FAILED);
      co_return;
    }
    co_await engine::Seconds(kWaitSeconds);
  }
  ConnectionView::End(w);
  ads.Show(w, kPlacement, [this, &w](AdsService::Result r) {
    RESULT result = RESULT::FAILED;
    if (r == AdsService::Result::Failed) {
      w.log().Info("show popup failed ads");
    } else if (r == AdsService::Result::Skipped) {
      w.log().Info("no skip get item");
    } else {
      w.log().Info("item get");
      result = RESULT::SUCCESS;
      reporting_ = true;
      StartRoutine(CoFinishAds(rewardItem_.item_id, rewardItem_.amount));
    }
    adsResult = result;
    adsShowFlag = false;
  });
}

engine::Routine VYRAds::CoFinishAds(int item_id, int amount) {
  engine::World& w = world();
  ConnectionView::Show(w);
  co_await engine::NextFrame();
  const SaveString& user = w.State<GlobalData>().SaveData.userData.userID;
  if (!user || user->empty()) {
    ConnectionView::End(w);
    reporting_ = false;
    co_return;
  }
  Api::Request::User::Ads* api = api_.get();
  // A fresh answer and retry budget for this viewing alone.
  api->Reset();
  api->_itemId = item_id;
  api->_amount = amount;
  while (true) {
    api->Request();
    auto waiting = [api] { return api->IsApiWait(); };
    co_await engine::While(waiting);
    if (!api->IsApiError()) break;
    if (api->IsRetry()) continue;
    const auto& a = api->Answer();
    api->ErrorAction(
        [&w, title = a.GetErrorTitle(), body = a.GetErrorBody(), button = a.GetErrorButton1()] {
          DialogRoot::OpenDialog_OK(w, title, body, button, nullptr);
        },
        false);
    api->Reset();
    ConnectionView::End(w);
    reporting_ = false;
    co_return;
  }
  const auto& r = api->result.response;
  SetDailyCount(r.daily_count, r.disactive_hour, r.disactive_minute);
  api->Reset();
  PlayerItemManager::GetReward(w, rewardItem_.item_id, rewardItem_.amount);
  PlayerItemManager::Save(w);
  PlayerTelemetryManager::SendAdsReward(w, rewardItem_.mst_id);
  SetRewardItem();
  ConnectionView::End(w);
  reporting_ = false;
}

}  // namespace game
