#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Analytics.h"
#include "engine/ui/Graphic.h"
#include "game/data/MasterAccess.h"
#include "game/data/MasterTables.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/sound/Snd.h"
#include "game/net/ConnectionView.h"
#include "tests/menus/ShopTestWorld.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/RecordingAnalytics.h"

namespace {

using game::ShopPurchaseDialog;
using shop_test::ShopState;
using DState = game::ShopPurchaseDialog::STATE;
using Scene = game::SceneControl::SCENE;
using Fault = tools::GameServer::Fault;
using FaultKind = tools::GameServer::FaultKind;

// The saved count bought of a line-up.
int Bought(const game::SaveData& save, int lineup_id) {
  const auto& bought = save.shopData.purchasedProducts;
  const int* n = bought ? bought->Find(lineup_id) : nullptr;
  return n != nullptr ? *n : 0;
}

constexpr const char* kDialog = "Shop/PurchaseDialogRoot/ShopPurchaseDialog/Panel/";

// The shop with its story seen, its menu open on a category, and taps on the
// purchase window.
struct PurchaseWorld : shop_test::ShopWorld {
  PurchaseWorld() { SkipShopStory(); }

  bool OpenCategory(game::ShopCategory category) {
    if (!EnterToTop()) return false;
    TapPath(category == game::ShopCategory::Special ? "Shop/MenuTop/ButtonSpecial"
                                                    : "Shop/MenuTop/ButtonNormal");
    return UntilState(ShopState::SUBMENU, 60);
  }
  // The menu asks for the window of the line-up; true once it takes taps.
  bool OpenPurchase(int lineup_id) {
    const game::MstShopLineup* row = world->State<game::MasterTables>().Get<game::MstShopLineup>(lineup_id);
    EXPECT_NE(row, nullptr) << lineup_id;
    if (row == nullptr) return false;
    shop()->OnClickBuy(*row);
    return Until([&] { return dialog() != nullptr && dialog()->State() == DState::WAIT; }, 60);
  }
  void Press(const char* button) { TapPath(std::string(kDialog) + button); }
  std::string AmountText() { return Find<engine::Text>(std::string(kDialog) + "Amount")->text; }
  // Runs until the window has gone and the shop takes taps again.
  bool UntilClosed(int max_frames = 300) {
    return Until([&] { return dialog() == nullptr && shop()->CurrentState() == ShopState::SUBMENU; },
                 max_frames);
  }
};

// The stepper of line-up 201 (price 50, limit 99) with 1250 jewels, whose
// maximum is 25.
TEST(ShopPurchaseDialog, TheStepperStaysBetweenOneAndTheMost) {
  PurchaseWorld w;
  w.SetHeld(1001, 1250);
  ASSERT_TRUE(w.OpenCategory(game::ShopCategory::Normal));
  ASSERT_TRUE(w.OpenPurchase(201));
  EXPECT_EQ(w.dialog()->BuyMax(), 25);
  EXPECT_EQ(w.AmountText(), "1/25");
  struct Step {
    const char* button;
    std::vector<int> amounts;  // after each press
  };
  const Step steps[] = {{"Stepper/Max", {11, 21, 25, 25}},
                        {"Stepper/Up", {25}},
                        {"Stepper/Min", {15, 5, 1, 1}},
                        {"Stepper/Down", {1}},
                        {"Stepper/Up", {2, 3}},
                        {"Stepper/Down", {2}}};
  for (const Step& s : steps)
    for (int want : s.amounts) {
      w.Press(s.button);
      EXPECT_EQ(w.dialog()->BuyAmount(), want) << s.button;
      EXPECT_EQ(w.AmountText(), std::to_string(want) + "/25") << s.button;
    }
}

// A line-up of limit 1 hides the stepper.
TEST(ShopPurchaseDialog, ALimitOfOneHidesTheStepper) {
  PurchaseWorld w;
  w.ClearArea(10104);
  w.SetHeld(1001, 5000);
  ASSERT_TRUE(w.OpenCategory(game::ShopCategory::Normal));
  ASSERT_TRUE(w.OpenPurchase(105));
  EXPECT_FALSE(w->Find(std::string(kDialog) + "Stepper")->activeSelf());
  EXPECT_EQ(w.AmountText(), "1/1");
}

// Three Training Stones at 50 with 120 jewels: the notice, nothing taken,
// the window closes as cancelled. With 150: 150 taken, 3 granted, sound
// 1106; the amount moved after OK changes nothing bought; the connection
// strip shows for its own minimum time.
TEST(ShopPurchaseDialog, ANormalPurchaseTakesTheAmountChosenAtOK) {
  PurchaseWorld w;
  w.Preload(ShopPurchaseDialog::kBuySound);
  w.SetHeld(1001, 120);
  const int stones = w.Held(2001);
  ASSERT_TRUE(w.OpenCategory(game::ShopCategory::Normal));
  ASSERT_TRUE(w.OpenPurchase(201));
  EXPECT_EQ(w.dialog()->BuyMax(), 2);
  w.dialog()->OnClickUp();
  w.dialog()->OnClickUp();
  w.dialog()->OnClickUp();
  ASSERT_EQ(w.dialog()->BuyAmount(), 2) << "two is the most 120 jewels buy";

  // The most shown is what the jewels buy when the window opens; a shortfall
  // afterwards (here: jewels spent meanwhile) ends with the notice.
  w.Press("ButtonOK");
  ASSERT_EQ(w.dialog()->State(), DState::CONNECT);
  w.SetHeld(1001, 99);
  game::Dialog_OK* notice = nullptr;
  ASSERT_TRUE(w.Until([&] { return (notice = w.OpenDialog<game::Dialog_OK>()) != nullptr; }, 120));
  EXPECT_EQ(notice->title, game::CommonMessage::Get(*w, 100171));
  ASSERT_TRUE(w.UntilClosed());
  EXPECT_EQ(w.Held(1001), 99);
  EXPECT_EQ(w.Held(2001), stones);
  EXPECT_TRUE(w.world.log.Contains("Cancel"));
  EXPECT_FALSE(w.world.log.Contains("Success"));
  ASSERT_TRUE(w.Until([&] { return notice->State() == game::DialogBase::STATE::WAIT; }, 60));
  w.Tap(*notice->object().Find("Panel/ButtonOK"));
  ASSERT_TRUE(w.Until([&] { return w.OpenDialog<game::Dialog_OK>() == nullptr; }, 60));
  game::ConnectionView* strip = game::ConnectionView::Instance(*w);
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(w.Until([&] { return !strip->IsWorking(); }, 600));

  w.SetHeld(1001, 150);
  ASSERT_TRUE(w.OpenPurchase(201));
  w.Press("Stepper/Up");
  w.Press("Stepper/Up");
  ASSERT_EQ(w.dialog()->BuyAmount(), 3);
  EXPECT_EQ(w.Find<engine::Text>(std::string(kDialog) + "Payment/Before")->text, "150");
  EXPECT_EQ(w.Find<engine::Text>(std::string(kDialog) + "Payment/After")->text, "0");
  w.Press("ButtonOK");
  ASSERT_EQ(w.dialog()->State(), DState::CONNECT);
  EXPECT_TRUE(strip->IsWorking());
  w.Press("Stepper/Down");
  w.Press("Stepper/Down");
  EXPECT_EQ(w.AmountText(), "1/3") << "the stepper still moves the shown number";
  EXPECT_EQ(w.dialog()->State(), DState::CONNECT);
  const std::int64_t ok_frame = w.frames - 4;
  int sounds = 0;
  ASSERT_TRUE(w.Until(
      [&] {
        sounds += w.Queued(ShopPurchaseDialog::kBuySound, game::Snd::CH::SE_ONESHOT);
        return w.dialog() == nullptr;
      },
      300));
  EXPECT_EQ(w.Held(1001), 0) << "3 x 50 taken";
  EXPECT_EQ(w.Held(2001), stones + 3);
  EXPECT_EQ(sounds, 1);
  EXPECT_TRUE(w.world.log.Contains("Success"));
  ASSERT_TRUE(w.Until([&] { return !strip->IsWorking(); }, 600));
  EXPECT_GE(w.frames - ok_frame, static_cast<std::int64_t>((0.5 + strip->min_time) * 60));
}

// Cancel does nothing while the window opens and while it buys.
TEST(ShopPurchaseDialog, CancelActsOnlyWhileTheWindowWaits) {
  PurchaseWorld w;
  w.SetHeld(1001, 500);
  ASSERT_TRUE(w.OpenCategory(game::ShopCategory::Normal));
  const game::MstShopLineup* row = w->State<game::MasterTables>().Get<game::MstShopLineup>(201);
  w.shop()->OnClickBuy(*row);
  ASSERT_TRUE(w.Until([&] { return w.dialog() != nullptr; }, 60));
  ASSERT_EQ(w.dialog()->State(), DState::OPEN);
  w.dialog()->OnClickCancel();
  EXPECT_EQ(w.dialog()->State(), DState::OPEN);
  ASSERT_TRUE(w.Until([&] { return w.dialog()->State() == DState::WAIT; }, 60));
  w.Press("ButtonOK");
  w.Press("ButtonCancel");
  EXPECT_EQ(w.dialog()->State(), DState::CONNECT);
  ASSERT_TRUE(w.UntilClosed());
  EXPECT_EQ(w.Held(1001), 450) << "bought after all";
}

// ---- stones, against the loopback server ----------------------------------------

constexpr const char* kUser = "100001";
constexpr const char* kPass = "shop-test-pass";

// A signed-up player holding familiar 100, with 500 free stones on the server.
struct StoneWorld : PurchaseWorld {
  StoneWorld() {
    nlohmann::json start = {{"next_user_id", 100002},
                            {"accounts",
                             {{kUser,
                               {{"user_id", kUser},
                                {"pass", kPass},
                                {"stone_count", 0},
                                {"free_stone_count", 500},
                                {"presents", nlohmann::json::array()}}}}}};
    server = net_test::StartServer(*world, start);
    EXPECT_NE(server, nullptr);
    net_test::UseServer(*world, *server);
    save().userData.userID = std::string(kUser);
    save().userData.uuid = std::string(kPass);
    game::EnsureList(save().tsukaimaData.userTsukaimas).push_back(game::UserTsukaima{100, 1});
    global().FreeCoin = 500;
    engine::Analytics::Replace(*world, std::make_unique<testing_support::RecordingAnalytics>(events));
  }
  // A frame that waits for an answer under way, as a headless run does.
  bool Buy(int lineup_id, int amount) {
    if (!OpenCategory(game::ShopCategory::Special) || !OpenPurchase(lineup_id)) return false;
    for (int i = 1; i < amount; ++i) dialog()->OnClickUp();
    Press("ButtonOK");
    return true;
  }
  std::vector<std::pair<std::string, std::string>> BuyForm() {
    for (const auto& r : server->Requests())
      if (r.path.find("shop/buy") != std::string::npos) return r.form;
    return {};
  }
  bool Received(int present_id) {
    return save().presentReceivedTmpData.SearchPresent(present_id, 1) != nullptr;
  }

  std::unique_ptr<tools::GameServer> server;
  testing_support::AnalyticsEvents events;
};

// Two of 603: the request names the line-up and the count; the stones come
// from the answer, the card arrives and its present is recorded as received,
// the count bought and the "item_purchase" event hold 2, although the
// stepper moved during the request.
TEST(ShopPurchaseDialog, AStonePurchaseGrantsTheAnsweredGoodsOfTheAmountSent) {
  StoneWorld w;
  const int cards = w.Held(4101);
  ASSERT_TRUE(w.Buy(603, 2));
  ASSERT_EQ(w.dialog()->State(), DState::CONNECT);
  w.Press("Stepper/Up");
  ASSERT_TRUE(w.UntilClosed());
  EXPECT_EQ(w.BuyForm(),
            (std::vector<std::pair<std::string, std::string>>{{"shop_item_id", "603"}, {"buy_count", "2"}}));
  EXPECT_EQ(w.global().FreeCoin, 400);
  EXPECT_EQ(w.global().Coin, 0);
  EXPECT_EQ(w.Held(4101), cards + 2);
  const auto presents = w.server->StateCopy()["accounts"][kUser]["presents"];
  ASSERT_EQ(presents.size(), 1u);
  EXPECT_TRUE(w.Received(presents[0]["present_id"].get<int>()));
  EXPECT_EQ(Bought(w.save(), 603), 2);
  int purchases = 0;
  for (const auto& [name, pairs] : w.events)
    if (name == "item_purchase") {
      ++purchases;
      EXPECT_EQ(pairs, (engine::EventPairs{{"product_603", "2"}}));
    }
  EXPECT_EQ(purchases, 1);
  EXPECT_EQ(w.world.log.Errors(), 0);
  for (const auto& e : w.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

// An answer listing two presents, one of them stones: only the other is added
// and recorded; the stones come from the answer's count.
TEST(ShopPurchaseDialog, PresentsOfStonesInTheAnswerAreNeitherAddedNorRecorded) {
  StoneWorld w;
  const nlohmann::json presents = nlohmann::json::array(
      {{{"present_id", 71}, {"present_type", 1}, {"item_id", 4101}, {"amount", 2}, {"message", "shop"}},
       {{"present_id", 72}, {"present_type", 1}, {"item_id", 1002}, {"amount", 50}, {"message", "shop"}}});
  const nlohmann::json answer = {{"code", 100},
                                 {"response",
                                  {{"stone_count", 7},
                                   {"free_stone_count", 400},
                                   {"present_list", game::MasterAccess(*w).EncryptMaster(presents.dump())}}}};
  w.server->ScriptFault("shop/buy", Fault::WithBody(answer.dump()));
  const int cards = w.Held(4101);
  ASSERT_TRUE(w.Buy(603, 2));
  ASSERT_TRUE(w.UntilClosed());
  EXPECT_EQ(w.Held(4101), cards + 2);
  EXPECT_TRUE(w.Received(71));
  EXPECT_FALSE(w.Received(72));
  EXPECT_EQ(w.global().Coin, 7);
  EXPECT_EQ(w.global().FreeCoin, 400);
}

// A present list that does not decipher: the stones follow the answer,
// nothing is granted here (logged), the goods wait in the present box.
TEST(ShopPurchaseDialog, AnUnreadablePresentListLeavesTheGoodsToThePresentBox) {
  StoneWorld w;
  const nlohmann::json answer = {
      {"code", 100},
      {"response", {{"stone_count", 0}, {"free_stone_count", 400}, {"present_list", "not a cipher"}}}};
  w.server->ScriptFault("shop/buy", Fault::WithBody(answer.dump()));
  const int cards = w.Held(4101);
  ASSERT_TRUE(w.Buy(603, 2));
  ASSERT_TRUE(w.UntilClosed());
  EXPECT_EQ(w.Held(4101), cards);
  EXPECT_EQ(w.global().FreeCoin, 400);
  EXPECT_TRUE(w.world.log.Contains(engine::LogLevel::Error, "does not decipher"));
  EXPECT_TRUE(w.world.log.Contains("present box"));
}

// A dropped request (1001) and a row the server does not sell (404, 1000)
// open the notice of their code, whose OK returns to the title with nothing
// granted and the stones as they were; the window stays in CONNECT.
TEST(ShopPurchaseDialog, AServerErrorOpensItsNoticeAndReturnsToTheTitle) {
  struct Case {
    const char* name;
    int lineup;
    bool drop;
    int notice_title;
  };
  for (const Case& c : {Case{"dropped", 603, true, 10011}, Case{"not sold for stones", 201, false, 10001}}) {
    SCOPED_TRACE(c.name);
    StoneWorld w;
    w.SetHeld(1001, 500);
    if (c.drop) w.server->ScriptFault("shop/buy", Fault::Of(FaultKind::DropBeforeAnswer));
    const int cards = w.Held(4101), jewels = w.Held(1001);
    ASSERT_TRUE(w.OpenCategory(game::ShopCategory::Special));
    const game::MstShopLineup* row = w->State<game::MasterTables>().Get<game::MstShopLineup>(c.lineup);
    game::MstShopLineup as_special = *row;
    as_special.category = game::ShopCategory::Special;  // a row the server refuses
    w.shop()->OnClickBuy(as_special);
    ASSERT_TRUE(w.Until([&] { return w.dialog() != nullptr && w.dialog()->State() == DState::WAIT; }, 60));
    w.Press("ButtonOK");
    game::Dialog_OK* notice = nullptr;
    ASSERT_TRUE(w.Until([&] { return (notice = w.OpenDialog<game::Dialog_OK>()) != nullptr; }, 120));
    EXPECT_EQ(notice->title, game::CommonMessage::Get(*w, c.notice_title));
    EXPECT_EQ(w.dialog()->State(), DState::CONNECT);
    ASSERT_TRUE(w.Until([&] { return notice->State() == game::DialogBase::STATE::WAIT; }, 60));
    w.Tap(*notice->object().Find("Panel/ButtonOK"));
    ASSERT_TRUE(w.Until([&] { return game::SceneControl::nowScene(*w) == Scene::TITLE; }, 120));
    EXPECT_EQ(w.Held(4101), cards);
    EXPECT_EQ(w.Held(1001), jewels);
    EXPECT_EQ(w.global().FreeCoin, 500);
    EXPECT_EQ(Bought(w.save(), c.lineup), 0);
  }
}

}  // namespace
