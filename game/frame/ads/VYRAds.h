#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/data/MstQuestRecords.h"
#include "game/net/ApiRequests.h"

namespace engine {
class Text;
}

namespace game {

class ItemIcon;

// The rewarded-advert button: shows the next reward and the viewings left
// today, runs an advert of the placement "rewardedVideo", reports a finished
// viewing to "user/watch_ads" and grants the drawn reward once the server
// has counted it. The game id at the advert service is the setting
// "ads.user_code".
//
// Every report starts from a fresh answer (the request is Reset first), and
// ShowAds does nothing while a report is still under way, so two viewings
// never share one answer.
//
// It lives on the scene control object of the initial scene. The first
// reward is drawn when the component starts (every object of the scene is
// awake then, the icon's factory among them), which is before the save is
// read: it is drawn again when the first count arrives (the button stays
// hidden until that moment), so the first reward shown and granted is the
// player's own.
class VYRAds : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<VYRAds>& t);
  enum class RESULT : int { NONE = 0, SUCCESS = 1, FAILED = 2 };
  static constexpr int FIRST_PRESENT_ITEM_ID = 1003;
  static constexpr int FIRST_PRESENT_ITEM_AMOUNT = 1;
  static constexpr int kWaits = 10;
  static constexpr double kWaitSeconds = 0.5;
  static constexpr const char* kPlacement = "rewardedVideo";

  engine::Ref<ItemIcon> item_icon;
  engine::Ref<engine::Text> amount_text;
  engine::Ref<engine::SceneObject> ads_button;
  engine::Ref<engine::Text> daily_count_text;
  engine::Ref<engine::SceneObject> movie_bonus_disactive;
  engine::Ref<engine::SceneObject> disactive_hour_root;
  engine::Ref<engine::Text> disactive_time_hour;
  engine::Ref<engine::SceneObject> disactive_minute_root;
  engine::Ref<engine::Text> disactive_time_minute;

  void Awake() override;
  void Start() override;

  void ShowAds();
  void SetDailyCount(int dCount, int disactiveHour, int disactiveMinute);
  bool isReady();
  void SetRewardItem();

  RESULT adsResult = RESULT::NONE;
  bool adsShowFlag = false;
  int dailyCount = 0;
  const MstAdsReward& RewardItem() const { return rewardItem_; }
  bool IsReporting() const { return reporting_; }
  Api::Request::User::Ads& Api() { return *api_; }

 private:
  engine::Routine CoShowAds();
  engine::Routine CoFinishAds(int item_id, int amount);
  void EndShow(RESULT result);

  std::unique_ptr<Api::Request::User::Ads> api_;
  MstAdsReward rewardItem_;
  bool reporting_ = false;
  bool counted_ = false;  // a count has arrived since the component woke
};

}  // namespace game
