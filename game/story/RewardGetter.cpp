#include "game/story/RewardGetter.h"

#include "engine/core/World.h"
#include "game/data/GlobalData.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/RewardDialog.h"

namespace game {

void RewardGetter::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
}

// Idle from the start: the object stays the World's service while inactive.
void RewardGetter::Start() {
  if (IsFinished()) object().SetActive(false);
}

// Routines stop with the component; a later reward starts a new run.
void RewardGetter::OnDisable() {
  co_ = 0;
  done_ = true;
}

void RewardGetter::GetReward(int item_id, int amount) {
  queue_.emplace_back(item_id, amount);
  StartShowing();
}

void RewardGetter::GetReward(const std::vector<const MstReward*>& rows) {
  for (const MstReward* row : rows)
    if (row != nullptr) queue_.emplace_back(row->item_id, row->amount);
  StartShowing();
}

void RewardGetter::GetReward(const std::vector<PresentData>& presents) {
  for (const PresentData& present : presents) queue_.emplace_back(present.item_id, present.amount);
  StartShowing();
}

void RewardGetter::StartShowing() {
  if (co_ != 0) return;
  object().SetActive(true);
  co_ = StartRoutine(CreateRewardDialogs());
}

// The popup state lives on the component, not in the routine's frame: one
// popup is shown at a time, and the callbacks reach it through a weak handle
// and the popup's sequence number, so a late callback of an earlier popup
// changes nothing.
engine::Routine RewardGetter::CreateRewardDialogs() {
  const engine::Ref<RewardGetter> self(this);
  co_await engine::NextFrame();
  while (!queue_.empty()) {
    const int item_id = queue_.front().first;
    const int amount = queue_.front().second;
    queue_.pop_front();
    const int popup = ++popup_serial_;
    created_ = false;
    done_ = true;
    popup_object_.Reset(nullptr);
    const engine::RoutineId load = PrefabFactory::CreateFor(
        *this, kDialogName, PrefabFactory::PrefabType::Dialog,
        [self, popup, item_id, amount](RewardGetter& getter, engine::SceneObject* o) {
          if (getter.popup_serial_ != popup) {
            if (o != nullptr) getter.world().Destroy(o);
            return;
          }
          getter.created_ = true;
          getter.popup_object_.Reset(o);
          if (o == nullptr) return;  // logged by the factory: the pair counts as shown
          RewardDialog* dialog = o->GetComponent<RewardDialog>();
          if (dialog == nullptr) {
            getter.world().log().Error("RewardGetter: the reward template has no RewardDialog");
            getter.world().Destroy(o);
            return;
          }
          if (DialogRoot* host = DialogRoot::Instance(getter.world())) host->AddDialog(o);
          getter.done_ = false;
          dialog->SetData(item_id, amount, [self, popup] {
            if (RewardGetter* g = self.Get(); g && g->popup_serial_ == popup) g->done_ = true;
          });
        });
    if (load == 0) continue;  // no factory: logged by it, and nothing would arrive
    co_await engine::Until([this] { return created_; });
    // A popup destroyed without closing (by other code) does not hold the queue.
    co_await engine::Until([this] { return done_ || !popup_object_; });
    done_ = true;
  }
  co_ = 0;
  object().SetActive(false);
}

}  // namespace game
