/*
 * Drives a shop's product list and the talk line beneath it. UpdateShopMenu brings in the
 * products, and the tab picks which of them Refresh puts into _CurrentList, from which the
 * recycling list binds its rows. Selection is kept as a product id beside the row now showing it,
 * because rows are reused. Row clicks come back to the menu, which updates the talk line or passes
 * a purchase on to the shop scene. Products shown are gathered in lookedList until SaveLookProduct
 * stores them.
 */
#include "game/menus/shop/CommonShopMenu.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TweenAnimation.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/frame/widgets/TabButton.h"
#include "game/menus/shop/Scene_Shop.h"
#include "game/menus/shop/ShopListItem.h"
#include "game/menus/shop/ShopNewIcon.h"
#include "game/story/TalkMessageText.h"
#include "game/story/ZazirTalkManager.h"

namespace game {

// ---- CommonShopBottomMenu ------------------------------------------------------

void CommonShopBottomMenu::Type(const std::string& message) {
  if (TalkMessageText* text = _ZazirText.Get()) text->SetMessage(message, [] {});
}

void CommonShopBottomMenu::Talk(ShopTalkTiming timing) {
  engine::World& w = world();
  const MstShopTalkGroup* group = ZazirTalkManager::GetTalkGroup(w, timing);
  if (group == nullptr) return;
  const std::vector<const MstShopTalk*> lines = ZazirTalkManager::GetTalkListFromGroup(w, group->mst_id);
  // Speaks only when the group holds exactly one line; with none or several the text on screen
  // stays.
  if (lines.size() == 1) Type(lines.front()->message);
}

void CommonShopBottomMenu::UpdateProduct(const MstShopLineup& product) {
  const MstItem* item = world().State<MasterTables>().Get<MstItem>(product.item_id);
  // For an unknown item the former message stays.
  if (item == nullptr) return;
  Type(item->flavortext);
}

void CommonShopBottomMenu::Describe(engine::TypeBuilder<CommonShopBottomMenu>& t) {
  t.Field("zazir_text", &CommonShopBottomMenu::_ZazirText);
}

// ---- CommonShopMenu ------------------------------------------------------------

void CommonShopMenu::Awake() {
  // The source is a template for MakeRow to clone, so it is hidden and doesn't appear as a row
  // itself.
  if (engine::SceneObject* source = _ItemSource.Get()) source->SetActive(false);
}

void CommonShopMenu::Start() {
  if (TabButtonGroup* tabs = _TabGroup.Get()) tabs->SetIndex(0);
}

void CommonShopMenu::OnEnable() {
  // Runs on every enable, so reopening the menu replays the opening tweens and the greeting.
  for (const auto& tween : _Tweens)
    if (engine::TweenAnimation* t = tween.Get()) t->Restart();
  StartRoutine(CoOpened());
}

engine::Routine CommonShopMenu::CoOpened() {
  // The bottom line wakes with the rest of the menu, after this component.
  co_await engine::EndOfFrame();
  if (CommonShopBottomMenu* bottom = _BottomMenu.Get()) bottom->Talk(ShopTalkTiming::Shopping);
}

void CommonShopMenu::SetCategory(ShopCategory category) {
  _Category = category;
  // Refilters the products already held; new ones come in only through UpdateShopMenu.
  SetTab(0);
  if (TabButtonGroup* tabs = _TabGroup.Get()) tabs->object().SetActive(true);
  for (const auto& icon : _NewIcons)
    if (ShopNewIconTab* badge = icon.Get()) badge->_Category = category;
}

void CommonShopMenu::SetTab(int tab_index) {
  _TabIndex = tab_index;
  // Tab indexes start at 0 and ShopTab values at 1, so index 0 selects value 1. An index outside
  // the range keeps the former _ShopTab, though _TabIndex still takes it.
  if (tab_index >= 0 && tab_index < kTabCount) _ShopTab = static_cast<ShopTab>(tab_index + 1);
  if (TabButtonGroup* tabs = _TabGroup.Get()) tabs->SetIndex(tab_index);
  Refresh();
}

void CommonShopMenu::UpdateShopMenu(std::vector<const MstShopLineup*> list) {
  // Only pointers are kept, so the lineup rows must outlive their use here, until another list
  // replaces them.
  _AllList = std::move(list);
  Refresh();
}

void CommonShopMenu::UpdateLookProduct() {
  // Every product of the tab counts as looked at, even those not yet scrolled into view. The
  // search keeps each id in the list once, however often the tab is refreshed.
  for (const MstShopLineup* row : _CurrentList)
    if (std::find(lookedList.begin(), lookedList.end(), row->mst_id) == lookedList.end())
      lookedList.push_back(row->mst_id);
}

engine::SceneObject* CommonShopMenu::MakeRow(engine::SceneObject& parent) {
  const engine::SceneObject* source = _ItemSource.Get();
  if (source == nullptr) {
    world().log().Error("CommonShopMenu on '" + object().Path() +
                        "': no row \"Item\" to copy; the list stays empty");
    return nullptr;
  }
  return world().Clone(*source, &parent);
}

void CommonShopMenu::Refresh() {
  // The filtered list must be complete before SetItemCount, because OnUpdate looks products up in
  // it by index.
  _CurrentList.clear();
  for (const MstShopLineup* row : _AllList)
    if (row->tab == _ShopTab) _CurrentList.push_back(row);
  UpdateLookProduct();
  const int count = static_cast<int>(_CurrentList.size());
  if (engine::RecyclingList* list = _ListView.Get()) {
    // Factory and binder are set on the first refresh only, before the list is given any count.
    // Every later refresh, also the one after a purchase, scrolls back to the top instead.
    if (!_Initialized) {
      const engine::Ref<CommonShopMenu> self(this);
      list->SetFactory([self](engine::SceneObject& parent) -> engine::SceneObject* {
        CommonShopMenu* menu = self.Get();
        return menu != nullptr ? menu->MakeRow(parent) : nullptr;
      });
      list->SetBinder([self](engine::SceneObject& row, int index) {
        if (CommonShopMenu* menu = self.Get()) menu->OnUpdate(row, index);
      });
      _Initialized = true;
    } else if (auto* scroll = list->object().GetComponent<engine::ScrollView>()) {
      scroll->SetVerticalNormalizedPosition(1);
    }
    // Binds every row in view again.
    list->SetItemCount(count);
  }
  // The empty text and the scroll view are exact opposites: a count of 0 shows the text, 1 or more
  // the list.
  if (engine::SceneObject* empty = _EmptyText.Get()) empty->SetActive(count == 0);
  if (engine::SceneObject* scroll = _ScrollView.Get()) scroll->SetActive(count > 0);
}

void CommonShopMenu::OnUpdate(engine::SceneObject& row, int index) {
  if (index < 0 || index >= static_cast<int>(_CurrentList.size())) return;
  ShopListItem* item = row.GetComponent<ShopListItem>();
  if (item == nullptr) return;
  const MstShopLineup* product = _CurrentList[static_cast<std::size_t>(index)];
  // Compared by id, so the cursor follows the product and not the row. If product 7 is selected
  // and its row is reused for product 12, that row loses the cursor, and whichever row binds 7
  // next gets it.
  const bool selected = product->mst_id == _SelectedProduct;
  item->SetMenu(this);
  item->SetData(product, selected);
  if (selected)
    _SelectedItem.Reset(item);
  else if (_SelectedItem.Get() == item)
    _SelectedItem.Reset(nullptr);
}

void CommonShopMenu::OnClickItem(ShopListItem* row) {
  if (row == nullptr || row->Product() == nullptr) return;
  _SelectedProduct = row->Product()->mst_id;
  if (CommonShopBottomMenu* bottom = _BottomMenu.Get()) bottom->UpdateProduct(*row->Product());
  // Hiding comes before showing, so tapping the row already selected leaves its cursor on.
  if (ShopListItem* before = _SelectedItem.Get()) before->SetShowCursor(false);
  _SelectedItem.Reset(row);
  row->SetShowCursor(true);
}

void CommonShopMenu::OnClickBuy(ShopListItem* row) {
  if (row == nullptr || row->Product() == nullptr) return;
  if (Scene_Shop* shop = _Scene_Shop.Get()) shop->OnClickBuy(*row->Product());
}

void CommonShopMenu::RefreshAll() {
  // With no selected row this passes null, which OnClickItem ignores. Otherwise it brings the
  // product's text back to the talk line.
  OnClickItem(_SelectedItem.Get());
  SetTab(_TabIndex);
  Refresh();
}

void CommonShopMenu::OnBuyComplete() {
  if (CommonShopBottomMenu* bottom = _BottomMenu.Get()) bottom->Talk(ShopTalkTiming::Buy);
  // The selection must be dropped before Refresh, or the rebinding would put the cursor back on
  // the product just bought. An id of 0 serves as no selection.
  _SelectedItem.Reset(nullptr);
  _SelectedProduct = 0;
  Refresh();
}

void CommonShopMenu::CloseTween() {
  for (const auto& tween : _Tweens)
    if (engine::TweenAnimation* t = tween.Get()) t->PlayBackwards();
}

void CommonShopMenu::SaveLookProduct() {
  SaveData& save = world().State<GlobalData>().SaveData;
  // Refresh only collects the ids in memory; here they go into the save data, followed by one Save
  // for the whole batch.
  for (int id : lookedList) save.shopData.AddLookedProduct(id);
  save.Save();
}

void CommonShopMenu::Describe(engine::TypeBuilder<CommonShopMenu>& t) {
  using T = CommonShopMenu;
  t.Field("list_view", &T::_ListView)
      .Field("item_source", &T::_ItemSource)
      .Field("tab_group", &T::_TabGroup)
      .Field("tweens", &T::_Tweens)
      .Field("empty_text", &T::_EmptyText)
      .Field("scroll_view", &T::_ScrollView)
      .Field("bottom_menu", &T::_BottomMenu)
      .Field("scene_shop", &T::_Scene_Shop)
      .Field("new_icons", &T::_NewIcons)
      .Action("SetTab", &T::SetTab);
}

}  // namespace game
