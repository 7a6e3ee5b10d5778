#pragma once
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/routine/Routine.h"

namespace game {

struct MstReward;
struct PresentData;

// The persistent queue of reward popups: (item id, amount) pairs shown one
// after another, first in first out, each as a RewardDialog under the dialog
// host, the next only once the previous one has closed. It adds nothing to
// the inventory and saves nothing. Its object is inactive while it is idle;
// every GetReward that finds it idle activates it and starts a showing run,
// which first waits a frame (so an empty hand-over runs two frames) and ends
// when it finds the queue empty; pairs added meanwhile join that run. The
// World's service while it lives.
class RewardGetter : public engine::WorldService<RewardGetter> {
 public:
  // The template of the popup, of the dialog kind.
  static constexpr const char* kDialogName = "RewardDialog";

  void GetReward(int item_id, int amount);
  // Each row's (item_id, amount), in list order.
  void GetReward(const std::vector<const MstReward*>& rows);
  // Each present's (item_id, amount), in list order.
  void GetReward(const std::vector<PresentData>& presents);

  // No showing run and nothing queued.
  bool IsFinished() const { return co_ == 0 && queue_.empty(); }
  // A pair has been taken and its popup has not closed yet.
  bool IsShowing() const { return co_ != 0 && !done_; }
  std::size_t QueuedCount() const { return queue_.size(); }

  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void StartShowing();
  engine::Routine CreateRewardDialogs();
  std::deque<std::pair<int, int>> queue_;
  engine::RoutineId co_ = 0;
  // The popup on show: its number, whether its creation called back, whether
  // it closed (or was never shown), and the object that came.
  int popup_serial_ = 0;
  bool created_ = false;
  bool done_ = true;
  engine::Ref<engine::SceneObject> popup_object_;
};

}  // namespace game
