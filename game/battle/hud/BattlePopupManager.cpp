#include "game/battle/hud/BattlePopupManager.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/hud/BattlePopup.h"

namespace game {

void BattlePopupManager::QueueMessage(const std::string& text) { message_queue_.push_back(text); }

void BattlePopupManager::Update() {
  BattlePopup* popup = battle_popup.Get();
  if (message_queue_.empty() || popup == nullptr || !popup->IsReady()) return;
  std::string text = std::move(message_queue_.front());
  message_queue_.pop_front();
  popup->Play(text);
}

void BattlePopupManager::Describe(engine::TypeBuilder<BattlePopupManager>& t) {
  t.Field("battle_popup", &BattlePopupManager::battle_popup);
}

}  // namespace game
