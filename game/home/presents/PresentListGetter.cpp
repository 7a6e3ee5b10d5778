/*
 * Fetches the present list into GlobalData through one request object, made in Awake and reused by
 * every fetch and retry. UpdateList starts PresentListApi, which sends the request, polls it each
 * frame and then stores the new list, filters the old one, starts itself again or hands the error
 * on. Awake must have run first, because the routine dereferences that object.
 */
#include "game/home/presents/PresentListGetter.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/GlobalData.h"
#include "game/frame/SceneControl.h"
#include "game/frame/ads/VYRAds.h"
#include "game/home/presents/PresentManager.h"

namespace game {

void PresentListGetter::Awake() {
  WorldService::Awake();
  present_list_api_ = std::make_unique<Api::Request::Present::PresentList>(world());
}

VYRAds* PresentListGetter::Ads() const {
  if (VYRAds* own = vyr_ads.Get()) return own;
  for (engine::SceneObject* root : world().roots())
    if (const SceneControl* control = root->GetComponent<SceneControl>()) return control->ads.Get();
  return nullptr;
}

void PresentListGetter::UpdateList() { StartRoutine(PresentListApi()); }

engine::Routine PresentListGetter::PresentListApi() {
  engine::World& w = world();
  is_updating_ = true;
  co_await engine::NextFrame();
  GlobalData& global = w.State<GlobalData>();
  // Without a saved user id nothing is sent and the stored list stays untouched.
  if (global.SaveData.userData.userID.value_or(std::string()).empty()) {
    is_updating_ = false;
    co_return;
  }
  Api::Request::Present::PresentList& api = *present_list_api_;
  api.Request();
  while (api.IsApiWait()) co_await engine::NextFrame();
  if (!api.IsApiError()) {
    const auto& answer = api.result.response;
    // A false result means the answer could not be read, which differs from a valid list with no
    // entries; the advert counters are then not passed on either.
    if (auto list = PresentManager::GetPresentList(w, answer.present_list)) {
      global.presentList = std::move(*list);
      if (VYRAds* ads = Ads())
        ads->SetDailyCount(answer.daily_count, answer.disactive_hour, answer.disactive_minute);
    } else {
      global.presentList = PresentManager::WithoutReceived(w, std::move(global.presentList));
    }
    is_updating_ = false;
    co_return;
  }
  if (api.IsRetry()) {
    StartRoutine(PresentListApi());  // IsUpdating stays set while the retry runs
    co_return;
  }
  api.ErrorAction([] {}, false);
  is_updating_ = false;
}

void PresentListGetter::Describe(engine::TypeBuilder<PresentListGetter>& t) {
  t.Field("vyr_ads", &PresentListGetter::vyr_ads);
}

}  // namespace game
