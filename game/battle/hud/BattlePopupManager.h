#pragma once
#include <deque>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

class BattlePopup;

// The queue of battle popup lines: every rendered frame, when the popup is
// idle (and did not go idle in this frame), the oldest queued line is played. The World's service while it
// lives.
class BattlePopupManager : public engine::WorldService<BattlePopupManager> {
 public:
  static void Describe(engine::TypeBuilder<BattlePopupManager>& t);
  // Designer field: the scene's popup.
  engine::Ref<BattlePopup> battle_popup;

  void QueueMessage(const std::string& text);
  const std::deque<std::string>& MessageQueue() const { return message_queue_; }

  void Update() override;

 private:
  std::deque<std::string> message_queue_;
};

}  // namespace game
