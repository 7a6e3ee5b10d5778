#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/data/MasterAccess.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/home/presents/PresentBadge.h"
#include "game/home/presents/PresentListGetter.h"
#include "game/home/presents/PresentListItem.h"
#include "game/home/presents/PresentManager.h"
#include "game/home/presents/PresentWindow.h"
#include "tests/home/HomeTestWorld.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/game/SignedUpAccount.h"

namespace home_test {
namespace {

using Pair = std::pair<int, int>;  // (present_id, present_type)

// The home against the loopback server with a signed-up account; the
// present box opened from the home's button.
struct PresentRig : HomeRig {
  PresentRig() {
    server = net_test::StartServer(*world);
    EXPECT_NE(server, nullptr);
    net_test::UseServer(*world, *server);
    EXPECT_TRUE(testing_support::SignUpOnServer(*world));
    user = *save().userData.userID;
    Played({1001, 2001});
  }
  void Give(int id, int type, int item, int amount) {
    ASSERT_TRUE(server->AddPresent(user, id, type, item, amount, "from the test"));
  }
  std::vector<Pair> Listed() {
    std::vector<Pair> out;
    for (const auto& p : world->State<game::GlobalData>().presentList)
      out.emplace_back(p.present_id, p.present_type);
    return out;
  }
  std::vector<Pair> Received() {
    std::vector<Pair> out;
    for (const auto& p : game::ListOrEmpty(save().presentReceivedTmpData.presentList))
      out.emplace_back(p.present_id, p.present_type);
    return out;
  }
  int Count(const std::string& path) {
    int n = 0;
    for (const auto& r : server->Requests()) n += r.path == "/" + path || r.path == path;
    return n;
  }
  // The deciphered "receive_id" of the last request to path; "" without one.
  std::string LastReceiveId(const std::string& path) {
    std::string field;
    for (const auto& r : server->Requests())
      if (r.path == "/" + path || r.path == path) {
        field.clear();
        for (const auto& [k, v] : r.form)
          if (k == "receive_id") field = v;
      }
    return field.empty() ? "" : game::MasterAccess(*world).DecryptMaster(field).value_or("?");
  }
  game::PresentWindow* window() { return Find<game::PresentWindow>("Present"); }
  bool OpenBox() {
    if (!EnterHomeAndSettle()) return false;
    TapHome("HomeMenuRoot/ButtonPresent");
    return Walk([&] { return window() != nullptr; }, 30) &&
           Walk([&] { return !game::PresentListGetter::Instance(*world)->IsUpdating(); }, 60) &&
           (Frames(5), true);
  }
  engine::Button* ReceiveButton() { return window()->receive_button.Get(); }

  std::unique_ptr<tools::GameServer> server;
  std::string user;
};

// A present already received never shows again; the same id with another
// type does. The list request names the saved presents; with none saved it
// carries no field. Opening saves nothing.
TEST(PresentBox, TheListLeavesOutWhatTheSaveRecords) {
  PresentRig w;
  w.Give(15, 2, 2001, 1);
  w.Give(15, 3, 2001, 2);
  w.Give(16, 1, 4002, 1);
  w.save().presentReceivedTmpData.AddPresent(15, 2);
  ASSERT_TRUE(w.OpenBox());
  EXPECT_EQ(w.Listed(), (std::vector<Pair>{{15, 3}, {16, 1}}));
  EXPECT_EQ(w.LastReceiveId("present/list"), R"({"receiveList":["2-15"]})");
  EXPECT_TRUE(w.ReceiveButton()->IsInteractable());
  EXPECT_FALSE(w.window()->empty_text.Get()->activeSelf());
  engine::SceneObject* row = w.window()->list_view.Get()->ItemAt(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetComponent<game::PresentListItem>()->item_name.Get()->text, "Training Stone");
  EXPECT_EQ(row->GetComponent<game::PresentListItem>()->amount.Get()->text, "x2");

  PresentRig fresh;
  ASSERT_TRUE(fresh.EnterHomeAndSettle());
  fresh.Frames(5);
  EXPECT_EQ(fresh.Count("present/list"), 1);
  EXPECT_EQ(fresh.LastReceiveId("present/list"), "") << "no field with nothing saved";
  game::SaveData reloaded(*fresh);
  EXPECT_EQ(reloaded.Load(), game::SaveData::LoadResult::NewGame) << "nothing saved";
  fresh.NoErrorLogged();
}

// Receiving stones and Training Stones adds only the Training Stones,
// records only that present, shows two reward popups in list order and
// fetches the list again; the server counts the 50 stones.
TEST(PresentBox, ReceivingGrantsTheItemsAndLeavesTheStonesToTheServer) {
  PresentRig w;
  w.Give(1, 1, 1002, 50);
  w.Give(2, 1, 2001, 3);
  w.tap_rewards = false;
  ASSERT_TRUE(w.OpenBox());
  const int stones_before = w.server->StateCopy()["accounts"][w.user].value("free_stone_count", 0);
  const int lists_before = w.Count("present/list");
  w.Tap(w.ReceiveButton()->object());
  w.Tap(w.ReceiveButton()->object());  // a second tap during the receive
  std::vector<std::string> popups;
  // By handle: the next popup may take the block of the one before.
  engine::Ref<engine::SceneObject> last_popup;
  w.tap_rewards = true;
  w.each = [&] {
    if (auto* r = w.Open<game::RewardDialog>(); r && &r->object() != last_popup.Get()) {
      last_popup.Reset(&r->object());
      popups.push_back(r->item_name.Get()->text);
    }
  };
  ASSERT_TRUE(w.Walk([&] { return !w.window()->IsReceiving(); }, 600));
  EXPECT_EQ(w.Count("present/receive"), 1);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 2001), 3);
  EXPECT_EQ(w.Received(), (std::vector<Pair>{{2, 1}}));
  EXPECT_EQ(w.LastReceiveId("present/receive"), R"({"receiveList":["1-1","1-2"]})");
  EXPECT_EQ(w.Count("present/list"), lists_before + 1);
  EXPECT_TRUE(w.Listed().empty());
  ASSERT_TRUE(w.Walk([&] { return popups.size() == 2 && w.Open<game::RewardDialog>() == nullptr; }, 600));
  EXPECT_EQ(popups, (std::vector<std::string>{"Magic Stone", "Training Stone"}));
  EXPECT_EQ(w.server->StateCopy()["accounts"][w.user].value("free_stone_count", 0), stones_before + 50);
  EXPECT_TRUE(w.window()->empty_text.Get()->activeSelf());
  EXPECT_FALSE(w.ReceiveButton()->IsInteractable());
  game::SaveData reloaded(*w);
  ASSERT_EQ(reloaded.Load(), game::SaveData::LoadResult::Loaded);
  EXPECT_EQ(reloaded.presentReceivedTmpData, w.save().presentReceivedTmpData);
}

// A receive that fails four times opens 32011 to 32013 and grants nothing;
// the list stays and the button works again.
TEST(PresentBox, AFailedReceiveGrantsNothingAndTheButtonWorksAgain) {
  PresentRig w;
  w.Give(2, 1, 2001, 3);
  ASSERT_TRUE(w.OpenBox());
  w.server->ScriptFault("present/receive", tools::GameServer::Fault::WithStatus(500, 4));
  w.Tap(w.ReceiveButton()->object());
  game::Dialog_OK* notice = nullptr;
  ASSERT_TRUE(w.Walk([&] { return (notice = w.Open<game::Dialog_OK>()) != nullptr; }, 300));
  EXPECT_EQ(notice->title, game::CommonMessage::Get(*w, 32011));
  EXPECT_EQ(w.Count("present/receive"), 4);
  EXPECT_FALSE(w.window()->IsReceiving());
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 2001), 0);
  EXPECT_TRUE(w.Received().empty());
  EXPECT_EQ(w.Listed(), (std::vector<Pair>{{2, 1}}));
  w.Frames(40);
  w.Tap(*notice->object().Find("Panel/ButtonOK"));
  w.Frames(40);
  w.Tap(w.ReceiveButton()->object());
  ASSERT_TRUE(w.Walk([&] { return w.Received() == std::vector<Pair>{{2, 1}}; }, 300));
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 2001), 3);
}

// An empty list shows only the empty text, the button off.
TEST(PresentBox, AnEmptyListShowsTheEmptyText) {
  PresentRig w;
  ASSERT_TRUE(w.OpenBox());
  EXPECT_TRUE(w.window()->empty_text.Get()->activeSelf());
  EXPECT_FALSE(w.window()->list_view.Get()->object().activeSelf());
  EXPECT_FALSE(w.ReceiveButton()->IsInteractable());
  w.Tap(w.ReceiveButton()->object());
  w.Frames(5);
  EXPECT_EQ(w.Count("present/receive"), 0);
  w.Tap(*w.window()->object().Find("Panel/CloseButton"));
  ASSERT_TRUE(w.Walk([&] { return w.State() == HomeState::CONTROLABLE && w.window() == nullptr; }, 60));
}

// The badge shows the count when the list stops being empty, and keeps that
// number while it stays non-empty.
TEST(PresentBox, TheBadgeIsWrittenWhenTheListTurnsNonEmpty) {
  HomeRig w;
  w.Played({1001, 2001});
  w->State<game::GlobalData>().IsOffline = true;
  ASSERT_TRUE(w.EnterHomeAndSettle());
  auto* badge = w.Find<game::PresentBadge>("HomeMenu/HomeMenuRoot/ButtonPresent/Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->badge_root.Get()->activeSelf());
  auto& list = w->State<game::GlobalData>().presentList;
  list = {{1, 1, 2001, 1, ""}, {2, 1, 2001, 1, ""}, {3, 1, 2001, 1, ""}};
  w.Frames(2);
  EXPECT_TRUE(badge->badge_root.Get()->activeSelf());
  EXPECT_EQ(badge->amount.Get()->text, "3");
  list.push_back({4, 1, 2001, 1, ""});
  list.push_back({5, 1, 2001, 1, ""});
  w.Frames(2);
  EXPECT_EQ(badge->amount.Get()->text, "3");
  list.clear();
  w.Frames(2);
  EXPECT_FALSE(badge->badge_root.Get()->activeSelf());
}

// A list that does not decipher is a failed fetch: the old list stays, less
// what the save records as received.
TEST(PresentBox, AnUndecipherableListKeepsTheOldOne) {
  PresentRig w;
  w->State<game::GlobalData>().presentList = {{15, 3, 2001, 1, ""}, {16, 1, 4002, 1, ""}};
  w.save().presentReceivedTmpData.AddPresent(16, 1);
  const std::string body = nlohmann::json{
      {"code", 100},
      {"app_ver", "1.0.5"},
      {"message", ""},
      {"user_id", 0},
      {"response",
       {{"present_list", "not a cipher"},
        {"daily_count", 1},
        {"disactive_minute", 0},
        {"disactive_hour",
         0}}}}.dump();
  w.server->ScriptFault("present/list", tools::GameServer::Fault::WithBody(body));
  ASSERT_TRUE(w.EnterHomeAndSettle());
  ASSERT_TRUE(w.Walk([&] { return !game::PresentListGetter::Instance(*w)->IsUpdating(); }, 60));
  EXPECT_EQ(w.Listed(), (std::vector<Pair>{{15, 3}}));
  bool logged = false;
  for (const auto& e : w.world.log.Entries())
    logged = logged || e.line.find("does not decipher") != std::string::npos;
  EXPECT_TRUE(logged);
}

// A fetch that replaces the list while a receive is under way changes
// nothing that is granted: what the server was told is what is granted.
TEST(PresentBox, AListReplacedDuringAReceiveChangesNothingGranted) {
  PresentRig w;
  w.Give(2, 1, 2001, 3);
  ASSERT_TRUE(w.OpenBox());
  w.Tap(w.ReceiveButton()->object());
  // The answer of a list fetch of the home's lands meanwhile.
  w->State<game::GlobalData>().presentList = {{2, 1, 2001, 3, ""}, {9, 1, 4002, 7, ""}};
  ASSERT_TRUE(w.Walk([&] { return !w.window()->IsReceiving(); }, 600));
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 2001), 3);
  EXPECT_EQ(game::PlayerItemManager::GetItemAmount(*w, 4002), 0);
  EXPECT_EQ(w.Received(), (std::vector<Pair>{{2, 1}}));
}

// A present whose item has no row leaves its row unfilled and is still
// received under its id.
TEST(PresentBox, APresentWithoutItsItemRowIsStillReceived) {
  PresentRig w;
  w.Give(5, 1, 987654, 2);
  ASSERT_TRUE(w.OpenBox());
  engine::SceneObject* row = w.window()->list_view.Get()->ItemAt(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetComponent<game::PresentListItem>()->item_name.Get()->text, "");
  w.Tap(w.ReceiveButton()->object());
  ASSERT_TRUE(w.Walk([&] { return w.Received() == std::vector<Pair>{{5, 1}}; }, 600));
  const game::ItemCoreData* item = w.save().itemData.SearchItem(987654);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->amount, 2);
}

}  // namespace
}  // namespace home_test
