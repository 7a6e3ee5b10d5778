#include "game/frame/widgets/CommonHeader.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/PlayerItemManager.h"

namespace game {

CommonHeader* CommonHeader::Instance(engine::World& world) { return world.Service<CommonHeader>(); }

void CommonHeader::Awake() {
  world().SetService<CommonHeader>(this);
  world().KeepAcrossScenes(&object());
  object().SetActive(false);
}

void CommonHeader::OnDestroy() { world().ClearService<CommonHeader>(this); }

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

bool CommonHeader::InvokeAction(std::string_view method, std::string_view) {
  if (method == "Active") Active();
  else if (method == "DisActive") DisActive();
  else return false;
  return true;
}

}  // namespace game
