#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"
#include "game/data/MstQuestRecords.h"

namespace engine {
class RecyclingList;
class SceneObject;
class TweenAnimation;
}  // namespace engine

namespace game {

class Scene_Shop;
class ShopListItem;
class ShopNewIconTab;
class TabButtonGroup;
class TalkMessageText;

// The shopkeeper's line at the bottom of the line-up menu: one-line talks
// and the flavour text of the selected item. It records no talk and grants
// nothing.
class CommonShopBottomMenu : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<CommonShopBottomMenu>& t);
  engine::Ref<TalkMessageText> _ZazirText;

  // Types the drawn group's line when the group has exactly one.
  void Talk(ShopTalkTiming timing);
  // Types the flavour text of the line-up's item; an item without a row
  // leaves the line as it is.
  void UpdateProduct(const MstShopLineup& product);

 private:
  void Type(const std::string& message);
};

// The line-up menu of one category under five tabs (tab index i stands for
// ShopTab i + 1). Rows are recycled by the list view and filled on demand;
// the selection follows the selected line-up's id across tabs until a
// purchase completes. Every line-up shown during the visit is remembered
// and written to the save as looked-at when the player leaves the shop.
class CommonShopMenu : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<CommonShopMenu>& t);
  static constexpr int kTabCount = 5;

  engine::Ref<engine::RecyclingList> _ListView;
  engine::Ref<engine::SceneObject> _ItemSource;  // the hidden row "Item" the list copies
  engine::Ref<TabButtonGroup> _TabGroup;
  std::vector<engine::Ref<engine::TweenAnimation>> _Tweens;  // played whenever the menu opens
  engine::Ref<engine::SceneObject> _EmptyText;
  engine::Ref<engine::SceneObject> _ScrollView;
  engine::Ref<CommonShopBottomMenu> _BottomMenu;
  engine::Ref<Scene_Shop> _Scene_Shop;
  std::vector<engine::Ref<ShopNewIconTab>> _NewIcons;  // one per tab

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  void SetCategory(ShopCategory category);
  // Bound to the tab buttons.
  void SetTab(int tab_index);
  void UpdateShopMenu(std::vector<const MstShopLineup*> list);
  void Refresh();
  // After a purchase, before OnBuyComplete: the selection's text again, the
  // tab again, the rows again.
  void RefreshAll();
  void OnClickItem(ShopListItem* row);
  void OnClickBuy(ShopListItem* row);
  void OnBuyComplete();
  void CloseTween();
  // Adds the line-ups shown during the visit to the save's looked-at list and saves.
  void SaveLookProduct();

  // Bound as the list view's row binder.
  void OnUpdate(engine::SceneObject& row, int index);

  ShopTab Tab() const { return _ShopTab; }
  int TabIndex() const { return _TabIndex; }
  ShopCategory Category() const { return _Category; }
  int SelectedProduct() const { return _SelectedProduct; }
  const std::vector<const MstShopLineup*>& CurrentList() const { return _CurrentList; }
  const std::vector<int>& LookedList() const { return lookedList; }

 private:
  void UpdateLookProduct();
  engine::Routine CoOpened();
  engine::SceneObject* MakeRow(engine::SceneObject& parent);

  std::vector<const MstShopLineup*> _AllList;
  std::vector<const MstShopLineup*> _CurrentList;
  ShopTab _ShopTab = ShopTab::BattleItem;
  int _TabIndex = 0;
  ShopCategory _Category = ShopCategory::None;
  bool _Initialized = false;
  int _SelectedProduct = 0;
  engine::Ref<ShopListItem> _SelectedItem;
  std::vector<int> lookedList;
};

}  // namespace game
