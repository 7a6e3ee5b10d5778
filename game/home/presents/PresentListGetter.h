#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/net/ApiRequests.h"

namespace game {

class VYRAds;

// The scene's fetcher of the present list: "present/list" with the saved
// received presents, the answer's list (less what the save records) into
// GlobalData::presentList and its advert counters to the advert component.
// Up to three retries share one budget over every fetch of the scene. A
// failed fetch, or a list that does not read, keeps the previous list (less
// what the save now records as received). The World's service while it
// lives.
class PresentListGetter : public engine::WorldService<PresentListGetter> {
 public:
  static void Describe(engine::TypeBuilder<PresentListGetter>& t);

  engine::Ref<VYRAds> vyr_ads;  // when empty, the initial scene's SceneControl::ads

  void Awake() override;
  // Starts a fetch.
  void UpdateList();
  bool IsUpdating() const { return is_updating_; }
  Api::Request::Present::PresentList& Api() { return *present_list_api_; }
  VYRAds* Ads() const;

 private:
  engine::Routine PresentListApi();

  std::unique_ptr<Api::Request::Present::PresentList> present_list_api_;
  bool is_updating_ = false;
};

}  // namespace game
