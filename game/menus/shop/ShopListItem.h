#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/MstQuestRecords.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class CommonShopMenu;
class ItemIcon;
class ItemParamView;
class ShopNewIconProduct;

// The price, payment icon and stock left of one line-up. The price shows in
// the shortage colour while the player holds less of the payment item than
// one piece costs.
class ShopProductParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ShopProductParamView>& t);

  engine::Color DefaultColor{1, 1, 1, 1};
  engine::Color ShortageColor{1, 0.2f, 0.2f, 1};
  engine::Ref<ItemIcon> _PurchaseItemIcon;
  engine::Ref<engine::Text> _PriceText;
  engine::Ref<engine::SceneObject> _StockRoot;  // shown for a line-up of limited stock
  engine::Ref<engine::Text> _StockText;

  // A line-up without a payment item leaves the view as it was.
  void SetProduct(const MstShopLineup& product);
};

// One row of the line-up menu: the item, its price and stock, the owned
// amount (not for packs), the selection frame, the buy button and the
// row's new-product badge. Its row and buy buttons tell the menu.
class ShopListItem : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ShopListItem>& t);

  engine::Ref<ItemParamView> _ItemParamView;
  engine::Ref<ShopProductParamView> _ProductParamView;
  engine::Ref<engine::SceneObject> _Cursor;
  engine::Ref<engine::SceneObject> _HaveRoot;
  engine::Ref<engine::Button> _Button;
  engine::Ref<engine::Button> _ButtonBuy;
  engine::Ref<ShopNewIconProduct> _NewIcon;

  // Shows the line-up (null: nothing changes); both buttons are interactable
  // exactly when some piece of it can be bought now.
  void SetData(const MstShopLineup* product, bool show_cursor);
  void SetShowCursor(bool show);
  void SetMenu(CommonShopMenu* menu) { menu_.Reset(menu); }

  // Bound to the row's buttons.
  void OnClick();
  void OnClickBuy();

  // The shown line-up, null before SetData.
  const MstShopLineup* Product() const { return has_product_ ? &_Product : nullptr; }

 private:
  MstShopLineup _Product;
  bool has_product_ = false;
  engine::Ref<CommonShopMenu> menu_;
};

}  // namespace game
