#include "game/story/RewardGetter.h"

#include "engine/core/World.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/PrefabFactory.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/RewardDialog.h"

namespace game {

void RewardGetter::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
}

// Routines stop with the component; a later reward starts a new showing.
void RewardGetter::OnDisable() { showing_ = false; }

void RewardGetter::GetReward(int item_id, int amount) {
  queue_.emplace_back(item_id, amount);
  StartShowing();
}

void RewardGetter::GetReward(const std::vector<const MstReward*>& rows) {
  for (const MstReward* row : rows)
    if (row != nullptr) queue_.emplace_back(row->item_id, row->amount);
  StartShowing();
}

void RewardGetter::StartShowing() {
  if (showing_ || queue_.empty()) return;
  object().SetActive(true);
  showing_ = true;
  // 0: the routine could not start, or ran to its end at once.
  if (StartRoutine(Show()) == 0) showing_ = false;
}

// The popup state lives on the component, not in the routine's frame: one
// popup is shown at a time, and the callbacks reach it through a weak handle
// and the popup's sequence number, so a late callback of an earlier popup
// changes nothing.
engine::Routine RewardGetter::Show() {
  const engine::Ref<RewardGetter> self(this);
  while (!queue_.empty()) {
    const int item_id = queue_.front().first;
    const int amount = queue_.front().second;
    queue_.pop_front();
    const int popup = ++popup_serial_;
    popup_arrived_ = false;
    popup_closed_ = false;
    popup_object_.Reset(nullptr);
    const engine::RoutineId load = PrefabFactory::CreateFromResource(
        world(), kDialogName, PrefabFactory::PrefabType::Dialog, [self, popup](engine::SceneObject* o) {
          RewardGetter* getter = self.Get();
          if (getter == nullptr || getter->popup_serial_ != popup) {
            if (o != nullptr && getter != nullptr) getter->world().Destroy(o);
            return;
          }
          getter->popup_arrived_ = true;
          getter->popup_object_.Reset(o);
        });
    if (load == 0) continue;  // no factory: logged by it, and nothing would arrive
    co_await engine::Until([this] { return popup_arrived_; });
    engine::SceneObject* o = popup_object_.Get();
    RewardDialog* dialog = o ? o->GetComponent<RewardDialog>() : nullptr;
    if (dialog == nullptr) {
      // Already logged by the factory when missing; a template without the
      // dialog is dropped so the queue goes on.
      if (o != nullptr) {
        world().log().Error("RewardGetter: the reward template has no RewardDialog");
        world().Destroy(o);
      }
      continue;
    }
    if (DialogRoot* host = DialogRoot::Instance(world())) host->AddDialog(o);
    dialog->SetData(item_id, amount, [self, popup] {
      if (RewardGetter* getter = self.Get(); getter && getter->popup_serial_ == popup)
        getter->popup_closed_ = true;
    });
    // A popup destroyed without closing (by other code) does not hold the queue.
    co_await engine::Until([this] { return popup_closed_ || !popup_object_; });
  }
  showing_ = false;
}

}  // namespace game
