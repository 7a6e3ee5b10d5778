#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "game/data/MasterTables.h"
#include "game/menus/shop/ShopListItem.h"
#include "game/menus/shop/ShopNewIcon.h"
#include "game/story/TalkMessageText.h"
#include "tests/menus/ShopTestWorld.h"

namespace {

using shop_test::ShopState;
using Tab = game::ShopTab;

constexpr const char* kList = "Shop/MenuShop/Panel/List";

struct MenuWorld : shop_test::ShopWorld {
  MenuWorld() { SkipShopStory(); }
  bool Open(const char* button = "Shop/MenuTop/ButtonNormal") {
    if (!EnterToTop()) return false;
    TapPath(button);
    return UntilState(ShopState::SUBMENU, 60);
  }
  void TapTab(int index) { TapPath("Shop/MenuShop/Panel/Tabs/Tab" + std::to_string(index)); }
  std::vector<int> Listed() {
    std::vector<int> ids;
    for (const game::MstShopLineup* row : menu()->CurrentList()) ids.push_back(row->mst_id);
    return ids;
  }
  // The row in view showing the line-up, or null.
  game::ShopListItem* Row(int lineup_id) {
    auto* list = Find<engine::RecyclingList>(kList);
    for (int i = 0; i < list->ItemCount(); ++i)
      if (engine::SceneObject* o = list->ItemAt(i))
        if (auto* row = o->GetComponent<game::ShopListItem>();
            row && row->Product() && row->Product()->mst_id == lineup_id)
          return row;
    return nullptr;
  }
  std::string BottomLine() {
    return Find<game::TalkMessageText>("Shop/MenuShop/Panel/BottomLine/Line")->Page();
  }
  bool Shown(const std::string& path) { return world->Find(path)->activeInHierarchy(); }
  // A badge's mark is on (whether or not its menu shows now).
  bool Marked(const std::string& badge) { return world->Find(badge + "/Mark")->activeSelf(); }
};

std::string Message(engine::World& w, int group_id) {
  for (const auto& t : w.State<game::MasterTables>().Instance<game::MstShopTalk>().DataList())
    if (t.group_id == group_id) return t.message;
  return {};
}

// Normal opens on the BattleItem tab; a new player's Magic tab is empty (the
// empty text shows, the list is hidden); with 10103 to 10105 cleared it
// lists 301 to 304 in table order.
TEST(ShopMenu, TheMagicTabListsWhatTheClearedAreasRelease) {
  for (bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "10103 to 10105 cleared" : "a new player");
    MenuWorld w;
    if (cleared)
      for (int area : {10103, 10104, 10105}) w.ClearArea(area);
    ASSERT_TRUE(w.Open());
    EXPECT_EQ(w.menu()->Tab(), Tab::BattleItem);
    EXPECT_FALSE(w.Listed().empty());
    w.TapTab(2);
    EXPECT_EQ(w.menu()->Tab(), Tab::Magic);
    EXPECT_EQ(w.Listed(), cleared ? (std::vector<int>{301, 302, 303, 304}) : std::vector<int>{});
    EXPECT_EQ(w.Shown("Shop/MenuShop/Panel/EmptyText"), !cleared);
    EXPECT_EQ(w.Shown(kList), cleared);
  }
}

// What a row shows: the price colour against the jewels held, buttons off
// when nothing can be bought, a pack without the owned area, the stock left.
TEST(ShopMenu, ARowShowsPriceStockAndWhetherItCanBeBought) {
  struct Case {
    const char* name;
    int lineup, tab, jewels, bought;
    bool shortage, buyable, have_area;
    const char* stock;  // "" when the stock is not shown
  };
  const Case cases[] = {
      {"203 at 300 with 299", 203, 1, 299, 0, true, false, true, ""},
      {"203 at 300 with 300", 203, 1, 300, 0, false, true, true, ""},
      {"101 with 99", 101, 0, 99, 0, true, false, true, ""},
      {"pack 503", 503, 4, 1000, 0, false, true, false, ""},
      {"105, 1 of 3 bought", 105, 0, 1000, 1, false, true, true, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuWorld w;
    w.ClearArea(10104);
    game::EnsureList(w.save().tsukaimaData.userTsukaimas).push_back(game::UserTsukaima{100, 1});
    w.SetHeld(1001, c.jewels);
    if (c.bought > 0) w.save().shopData.AddPurchasedProducts(c.lineup, c.bought);
    ASSERT_TRUE(w.Open());
    if (c.tab != 0) w.TapTab(c.tab);
    game::ShopListItem* row = w.Row(c.lineup);
    ASSERT_NE(row, nullptr);
    auto* price = row->_ProductParamView.Get();
    EXPECT_EQ(price->_PriceText.Get()->text,
              std::to_string(w->State<game::MasterTables>().Get<game::MstShopLineup>(c.lineup)->price));
    EXPECT_EQ(price->_PriceText.Get()->color, c.shortage ? price->ShortageColor : price->DefaultColor);
    EXPECT_EQ(row->_Button.Get()->interactable, c.buyable);
    EXPECT_EQ(row->_ButtonBuy.Get()->interactable, c.buyable);
    EXPECT_EQ(row->_HaveRoot.Get()->activeSelf(), c.have_area);
    EXPECT_EQ(price->_StockRoot.Get()->activeSelf(), *c.stock != 0);
    if (*c.stock != 0) EXPECT_EQ(price->_StockText.Get()->text, c.stock);
  }
}

// The bottom line types the one-line Shopping talk on opening: group 112 at
// 00:00, group 111 at noon.
TEST(ShopMenu, OpeningTheMenuTypesTheShoppingLineOfTheHour) {
  for (int hour : {0, 12}) {
    SCOPED_TRACE(hour);
    MenuWorld w;
    w.start += static_cast<std::int64_t>(hour) * 3600 * 1000;
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Until([&] { return !w.BottomLine().empty(); }, 10));
    EXPECT_EQ(w.BottomLine(), Message(*w, hour == 0 ? 112 : 111));
  }
}

// Selecting a row types its item's flavour text; a purchase keeps the tab,
// clears the selection and types a one-line Buy talk.
TEST(ShopMenu, APurchaseKeepsTheTabClearsTheSelectionAndThanksThePlayer) {
  MenuWorld w;
  w.SetHeld(1001, 1000);
  ASSERT_TRUE(w.Open());
  w.TapTab(1);
  game::ShopListItem* row = w.Row(201);
  ASSERT_NE(row, nullptr);
  w.Tap(row->_Button.Get()->object());
  EXPECT_EQ(w.menu()->SelectedProduct(), 201);
  EXPECT_TRUE(row->_Cursor.Get()->activeSelf());
  EXPECT_EQ(w.BottomLine(), w->State<game::MasterTables>().Get<game::MstItem>(2001)->flavortext);
  w.Tap(row->_ButtonBuy.Get()->object());
  ASSERT_TRUE(w.UntilState(ShopState::PURCHASE_DIALOG, 5)) << w.world.log.Entries().back().line;
  ASSERT_TRUE(w.Until(
      [&] { return w.dialog() && w.dialog()->State() == game::ShopPurchaseDialog::STATE::WAIT; }, 60));
  w.TapPath("Shop/PurchaseDialogRoot/ShopPurchaseDialog/Panel/ButtonOK");
  ASSERT_TRUE(w.Until([&] { return w.dialog() == nullptr; }, 300));
  EXPECT_EQ(w.shop()->CurrentState(), ShopState::SUBMENU);
  EXPECT_EQ(w.menu()->Tab(), Tab::LvUpMaterial);
  EXPECT_EQ(w.menu()->SelectedProduct(), 0);
  EXPECT_FALSE(w.Row(201)->_Cursor.Get()->activeSelf());
  const std::string line = w.BottomLine();
  EXPECT_TRUE(line == Message(*w, 105) || line == Message(*w, 106)) << line;
}

// A row's badge stays for the visit and is gone on the next; the category
// and whole-shop badges go out once no unseen line-up is left.
TEST(ShopMenu, NewProductBadgesGoOutOnTheVisitAfterTheLineUpsWereSeen) {
  MenuWorld w;
  ASSERT_TRUE(w.EnterToTop());
  w.Frame();
  EXPECT_TRUE(w.Marked("Shop/Title/NewIcon"));
  EXPECT_TRUE(w.Marked("Shop/MenuTop/ButtonNormal/NewIcon"));
  EXPECT_TRUE(w.Marked("Shop/MenuTop/ButtonSpecial/NewIcon"));
  // Every tab of both categories, seen in this visit.
  w.TapPath("Shop/MenuTop/ButtonNormal");
  ASSERT_TRUE(w.UntilState(ShopState::SUBMENU, 60));
  w.Frame();
  game::ShopListItem* row = w.Row(101);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->_NewIcon.Get()->_Target.Get()->activeSelf()) << "still new during the visit";
  EXPECT_TRUE(w.Marked("Shop/MenuShop/Panel/Tabs/Tab0/NewIcon"));
  for (int tab = 1; tab < 5; ++tab) w.TapTab(tab);
  w.TapPath("Shop/MenuShop/Panel/BottomLine/BackButton");
  ASSERT_TRUE(w.UntilState(ShopState::TOP, 60));
  w.TapPath("Shop/MenuTop/ButtonSpecial");
  ASSERT_TRUE(w.UntilState(ShopState::SUBMENU, 60));
  for (int tab = 1; tab < 5; ++tab) w.TapTab(tab);
  w.Frame();
  EXPECT_TRUE(w.Marked("Shop/MenuTop/ButtonNormal/NewIcon")) << "badges change when the player leaves";
  w.TapPath("Shop/MenuShop/Panel/BottomLine/BackButton");
  ASSERT_TRUE(w.UntilState(ShopState::TOP, 60));
  w.TapPath("Shop/MenuTop/ButtonHome");
  ASSERT_TRUE(w.Until([&] { return w->CurrentSceneName() == "Scene_HomeMenu"; }, 600));

  ASSERT_TRUE(w.EnterToTop());
  w.Frame();
  EXPECT_FALSE(w.Marked("Shop/Title/NewIcon"));
  EXPECT_FALSE(w.Marked("Shop/MenuTop/ButtonNormal/NewIcon"));
  EXPECT_FALSE(w.Marked("Shop/MenuTop/ButtonSpecial/NewIcon"));
  w.TapPath("Shop/MenuTop/ButtonNormal");
  ASSERT_TRUE(w.UntilState(ShopState::SUBMENU, 60));
  w.Frame();
  ASSERT_NE(w.Row(101), nullptr);
  EXPECT_FALSE(w.Row(101)->_NewIcon.Get()->_Target.Get()->activeSelf());
  EXPECT_FALSE(w.Marked("Shop/MenuShop/Panel/Tabs/Tab0/NewIcon"));
}

}  // namespace
