#pragma once
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/routine/Routine.h"

namespace game {

struct MstReward;

// The persistent queue of reward popups: (item id, amount) pairs shown one
// after another, first in first out, each as a RewardDialog under the dialog
// host, the next only once the previous one has closed. It adds nothing to
// the inventory. The World's service while it lives.
class RewardGetter : public engine::WorldService<RewardGetter> {
 public:
  // The template of the popup, of the dialog kind.
  static constexpr const char* kDialogName = "RewardDialog";

  // Appends the pair and, when no showing runs, activates the object and starts one.
  void GetReward(int item_id, int amount);
  // Appends each row's (item_id, amount) in list order, then starts showing as above.
  void GetReward(const std::vector<const MstReward*>& rows);

  bool IsShowing() const { return showing_; }
  std::size_t QueuedCount() const { return queue_.size(); }

  void Awake() override;
  void OnDisable() override;

 private:
  void StartShowing();
  engine::Routine Show();
  std::deque<std::pair<int, int>> queue_;
  bool showing_ = false;
  // The popup on show: its number, whether its object arrived, and whether it closed.
  int popup_serial_ = 0;
  bool popup_arrived_ = false;
  bool popup_closed_ = false;
  engine::Ref<engine::SceneObject> popup_object_;
};

}  // namespace game
