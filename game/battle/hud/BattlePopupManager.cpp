#include "game/battle/hud/BattlePopupManager.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/hud/BattlePopup.h"

namespace game {

void BattlePopupManager::QueueMessage(const std::string& text) { message_queue_.push_back(text); }

void BattlePopupManager::Update() {
  BattlePopup* popup = battle_popup.Get();
  if (message_queue_.empty() || popup == nullptr || !popup->IsReady()) return;
  // A line that ended in this frame's fixed step leaves the popup hidden for
  // the rest of the frame: the next one starts on the next frame.
  if (popup->IdleFrame() == world().time().frame_count) return;
  std::string text = std::move(message_queue_.front());
  message_queue_.pop_front();
  popup->Play(text);
}

void BattlePopupManager::Describe(engine::TypeBuilder<BattlePopupManager>& t) {
  t.Field("battle_popup", &BattlePopupManager::battle_popup);
}

}  // namespace game
