/*
 * Keeps the polling and switching in one base class and leaves only the question to the derived
 * ones. They ask PlayerShopManager::IsNewProductArrival with a narrowing scope: the shop, a
 * category, a category's tab, one line-up.
 */
#include "game/menus/shop/ShopNewIcon.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/PlayerShopManager.h"

namespace game {

void ShopNewIconBase::Start() {
  // Flag and object are set together, because Update compares only against the flag; a badge left
  // visible in the scene would otherwise stay on.
  _State = false;
  if (engine::SceneObject* t = _Target.Get()) t->SetActive(false);
}

void ShopNewIconBase::Update() {
  const std::optional<bool> now = Check();
  // Switches only on a change: from hidden, the answers true, true, nullopt, false cause two
  // switches.
  if (now && *now != _State) UpdateState(*now);
}

void ShopNewIconBase::UpdateState(bool state) {
  _State = state;
  if (engine::SceneObject* t = _Target.Get()) t->SetActive(state);
}

std::optional<bool> ShopNewIcon::Check() { return PlayerShopManager::IsNewProductArrival(world()); }

std::optional<bool> ShopNewIconCategory::Check() {
  if (_Category == ShopCategory::None) return std::nullopt;
  return PlayerShopManager::IsNewProductArrival(world(), _Category);
}

std::optional<bool> ShopNewIconTab::Check() {
  if (_Category == ShopCategory::None || _Tab == ShopTab::None) return std::nullopt;
  return PlayerShopManager::IsNewProductArrival(world(), _Category, _Tab);
}

std::optional<bool> ShopNewIconProduct::Check() {
  if (_Product == 0) return std::nullopt;
  engine::World& w = world();
  // Looked up afresh on each poll, so a row bound to another line-up is followed at the next
  // Update.
  const MstShopLineup* row = w.State<MasterTables>().Get<MstShopLineup>(_Product);
  if (row == nullptr) return std::nullopt;
  return PlayerShopManager::IsNewProductArrival(w, row);
}

void ShopNewIconBase::Describe(engine::TypeBuilder<ShopNewIconBase>& t) {
  t.Field("target", &ShopNewIconBase::_Target);
}

void ShopNewIcon::Describe(engine::TypeBuilder<ShopNewIcon>& t) { t.Base<ShopNewIconBase>(); }

void ShopNewIconCategory::Describe(engine::TypeBuilder<ShopNewIconCategory>& t) {
  t.Base<ShopNewIconBase>().Field("category", &ShopNewIconCategory::_Category);
}

void ShopNewIconTab::Describe(engine::TypeBuilder<ShopNewIconTab>& t) {
  t.Base<ShopNewIconBase>().Field("category", &ShopNewIconTab::_Category).Field("tab", &ShopNewIconTab::_Tab);
}

// The line-up id is not registered; SetProduct supplies it at run time.
void ShopNewIconProduct::Describe(engine::TypeBuilder<ShopNewIconProduct>& t) { t.Base<ShopNewIconBase>(); }

}  // namespace game
