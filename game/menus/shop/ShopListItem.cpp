/*
 * Fills one row of the line-up menu and passes its taps on. SetData is the entry point: it stores
 * the line-up, hands the item, price and badge parts their share, and sets cursor and buttons.
 * Nothing here watches the player's holdings, so price colour, stock and buttons change only when
 * the row is bound again.
 */
#include "game/menus/shop/ShopListItem.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/PlayerShopManager.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/menus/panels/ItemParamView.h"
#include "game/menus/shop/CommonShopMenu.h"
#include "game/menus/shop/ShopNewIcon.h"

namespace game {

void ShopProductParamView::SetProduct(const MstShopLineup& product) {
  if (product.payment_item_id == 0) return;
  engine::World& w = world();
  if (ItemIcon* icon = _PurchaseItemIcon.Get()) icon->SetIconWithoutFrame(product.payment_item_id);
  if (engine::Text* price = _PriceText.Get()) {
    price->text = std::to_string(product.price);
    // With a price of 300, holding 299 gives the shortage colour and 300 the default. Both cases
    // assign a colour because a recycled row may still carry the other one.
    const bool short_of = PlayerItemManager::GetItemAmount(w, product.payment_item_id) < product.price;
    price->color = short_of ? ShortageColor : DefaultColor;
  }
  // A stock of 0 means unlimited, not sold out; the counter is hidden and its text left alone.
  const bool limited = product.stock != 0;
  if (engine::SceneObject* root = _StockRoot.Get()) root->SetActive(limited);
  if (limited)
    if (engine::Text* stock = _StockText.Get())
      stock->text = std::to_string(PlayerShopManager::GetStockAmount(w, product.mst_id));
}

void ShopProductParamView::Describe(engine::TypeBuilder<ShopProductParamView>& t) {
  using T = ShopProductParamView;
  t.Field("default_color", &T::DefaultColor)
      .Field("shortage_color", &T::ShortageColor)
      .Field("purchase_item_icon", &T::_PurchaseItemIcon)
      .Field("price_text", &T::_PriceText)
      .Field("stock_root", &T::_StockRoot)
      .Field("stock_text", &T::_StockText);
}

void ShopListItem::SetData(const MstShopLineup* product, bool show_cursor) {
  if (product == nullptr) return;
  engine::World& w = world();
  // The row keeps its own copy, so the pointer from Product() refers to the row and shows
  // different data after the next SetData.
  _Product = *product;
  has_product_ = true;
  if (ItemParamView* v = _ItemParamView.Get()) v->SetItem(product->item_id);
  if (ShopProductParamView* v = _ProductParamView.Get()) v->SetProduct(*product);
  SetShowCursor(show_cursor);
  if (engine::SceneObject* have = _HaveRoot.Get())
    have->SetActive(!PlayerShopManager::IsPackItem(w, product));
  const bool buyable = PlayerShopManager::GetPurchasableMaxAmount(w, product) != 0;
  if (engine::Button* b = _Button.Get()) b->SetInteractable(buyable);
  if (engine::Button* b = _ButtonBuy.Get()) b->SetInteractable(buyable);
  // Only the id is passed; the badge decides in its own Update whether to show.
  if (ShopNewIconProduct* badge = _NewIcon.Get()) badge->SetProduct(product->mst_id);
}

void ShopListItem::SetShowCursor(bool show) {
  if (engine::SceneObject* c = _Cursor.Get()) c->SetActive(show);
}

void ShopListItem::OnClick() {
  // Without a prior SetMenu, or once the menu is gone, a tap does nothing.
  if (CommonShopMenu* m = menu_.Get()) m->OnClickItem(this);
}

void ShopListItem::OnClickBuy() {
  if (CommonShopMenu* m = menu_.Get()) m->OnClickBuy(this);
}

void ShopListItem::Describe(engine::TypeBuilder<ShopListItem>& t) {
  using T = ShopListItem;
  t.Field("item_param_view", &T::_ItemParamView)
      .Field("product_param_view", &T::_ProductParamView)
      .Field("cursor", &T::_Cursor)
      .Field("have_root", &T::_HaveRoot)
      .Field("button", &T::_Button)
      .Field("button_buy", &T::_ButtonBuy)
      .Field("new_icon", &T::_NewIcon)
      .Action("OnClick", &T::OnClick)
      .Action("OnClickBuy", &T::OnClickBuy);
}

}  // namespace game
