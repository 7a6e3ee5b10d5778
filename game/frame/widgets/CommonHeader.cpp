#include "game/frame/widgets/CommonHeader.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"

namespace game {

void CommonHeader::Awake() {
  WorldService::Awake();
  world().KeepAcrossScenes(&object());
  object().SetActive(false);
}

void CommonHeader::Active() { object().SetActive(true); }

void CommonHeader::DisActive() { object().SetActive(false); }

namespace {
void Show(int now, int& shown, const engine::Ref<engine::Text>& text) {
  if (now == shown) return;
  shown = now;
  if (engine::Text* t = text.Get()) t->text = std::to_string(now);
}
}  // namespace

void CommonHeader::Update() {
  engine::World& w = world();
  Show(PlayerItemManager::GetItemAmount(w, PlayerItemManager::kJewelId), jewel_, jewel_amount);
  Show(PlayerItemManager::GetItemAmount(w, PlayerItemManager::kExpOrbId), exp_, exp_amount);
  Show(w.State<GlobalData>().GetCoin(), coin_, coin_amount);
  Show(PlayerItemManager::GetItemAmount(w, PlayerItemManager::kContinueId), fruit_, fruit_amount);
}

void CommonHeader::Describe(engine::TypeBuilder<CommonHeader>& t) {
  t.Field("jewel_amount", &CommonHeader::jewel_amount)
      .Field("exp_amount", &CommonHeader::exp_amount)
      .Field("coin_amount", &CommonHeader::coin_amount)
      .Field("fruit_amount", &CommonHeader::fruit_amount)
      .Action("Active", &CommonHeader::Active)
      .Action("DisActive", &CommonHeader::DisActive);
}

}  // namespace game
