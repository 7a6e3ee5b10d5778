#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/data/GlobalData.h"
#include "game/net/ApiRequests.h"
#include "tests/net/NetTestSupport.h"

namespace Api = game::Api;

namespace {

// The loopback server's account state as the game's own requests see it.
class GameServerTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }
  void Restart(nlohmann::json start = {}) {
    server.reset();
    tools::GameServer::Config config;
    config.resource_dir = TEST_RESOURCE_DIR;
    config.key_phrase = world->settings().GetString("master.key_phrase");
    config.iv_phrase = world->settings().GetString("master.iv_phrase");
    config.state_file = state_dir.path() / "state.json";
    config.start_state = std::move(start);
    config.ads_per_day = 2;
    server = std::make_unique<tools::GameServer>(config);
    ASSERT_TRUE(server->Start(0));
    net_test::UseServer(*world, *server);
  }
  bool Send(Api::CommunicationBase& r) {
    r.Request();
    return net_test::RunUntilNet(*world, [&] { return !r.IsApiWait(); });
  }
  void SignUp() {
    Api::Request::Standard::Myaccount account(*world);
    ASSERT_TRUE(Send(account));
    ASSERT_EQ(account.result.code, 100);
    auto& user = world->State<game::GlobalData>().SaveData.userData;
    user.userID = account.result.response.user_id;
    user.uuid = account.result.response.pass;
  }
  nlohmann::json& Account(nlohmann::json& state) { return state["accounts"].begin().value(); }

  testing_support::GameWorld world;
  testing_support::TempDir state_dir;
  std::unique_ptr<tools::GameServer> server;
};

TEST_F(GameServerTest, AccountLastsAcrossRunsAndStonesBuyPresents) {
  SignUp();
  Restart();  // the next run reads the kept state
  Api::Request::User::Info info(*world);
  ASSERT_TRUE(Send(info));
  EXPECT_EQ(info.result.code, 100) << "the account made in the first run";

  // A state file giving the account 40 paid and 10 free stones and a present
  // waiting in its box.
  auto state = server->StateCopy();
  Account(state)["stone_count"] = 40;
  Account(state)["free_stone_count"] = 10;
  Account(state)["presents"].push_back(nlohmann::json{{"present_id", 900},
                                                      {"present_type", 1},
                                                      {"item_id", 1001},
                                                      {"amount", 5},
                                                      {"message", ""},
                                                      {"received", false}});
  std::ofstream(state_dir.path() / "state.json") << state.dump();
  Restart();

  Api::Request::Payment::ShopPurchase buy(*world);
  buy._shop_id = 607;  // 30 stones each
  buy._buy_count = 2;
  ASSERT_TRUE(Send(buy));
  EXPECT_EQ(buy.result.code, 1000) << "60 stones asked, 50 held: 409";
  buy._buy_count = 1;
  buy.Reset();
  ASSERT_TRUE(Send(buy));
  ASSERT_EQ(buy.result.code, 100);
  EXPECT_EQ(buy.result.response.free_stone_count, 0) << "free stones go first";
  EXPECT_EQ(buy.result.response.stone_count, 20);
  const auto bought = nlohmann::json::parse(server->Decrypt(buy.result.response.present_list).value_or("[]"));
  ASSERT_EQ(bought.size(), 1u) << "the answer lists this purchase's goods, not the waiting present";
  EXPECT_EQ(bought[0]["item_id"], 1003);
  EXPECT_EQ(bought[0]["amount"], 1);

  // The goods also wait in the box, for a client that could not read the answer.
  Api::Request::Present::PresentList list(*world);
  ASSERT_TRUE(Send(list));
  auto presents = nlohmann::json::parse(server->Decrypt(list.result.response.present_list).value_or("[]"));
  ASSERT_EQ(presents.size(), 2u);
  EXPECT_EQ(presents[0]["present_id"], 900);
  presents.erase(presents.begin());
  EXPECT_EQ(presents[0]["present_id"], bought[0]["present_id"]);

  Api::Request::Present::PresentReceive receive(*world);
  receive.presentData = {
      {presents[0]["present_id"].get<int>(), presents[0]["present_type"].get<int>(), 1003, 1, ""}};
  ASSERT_TRUE(Send(receive));
  const auto left =
      nlohmann::json::parse(server->Decrypt(receive.result.response.present_list).value_or("[]"));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]["present_id"], 900);

  // Someone without the pass gets nothing.
  world->State<game::GlobalData>().SaveData.userData.uuid = std::string("wrong");
  ASSERT_TRUE(Send(info));
  EXPECT_EQ(info.result.code, 1000);
}

TEST_F(GameServerTest, AdvertViewingsRunOutForTheDay) {
  SignUp();
  Api::Request::User::Ads ads(*world);
  ads._itemId = 1003;
  ads._amount = 1;
  ASSERT_TRUE(Send(ads));
  EXPECT_EQ(ads.result.response.daily_count, 1);
  ASSERT_TRUE(Send(ads));
  EXPECT_EQ(ads.result.response.daily_count, 0);
  EXPECT_GT(ads.result.response.disactive_hour * 60 + ads.result.response.disactive_minute, 0);
  ASSERT_TRUE(Send(ads));
  EXPECT_EQ(ads.result.code, 1000) << "none left: 409";
  EXPECT_EQ(server->Requests().back().form,
            (decltype(server->Requests().back().form){{"item_id", "1003"}, {"amount", "1"}}));
}

TEST_F(GameServerTest, HandoverGivesTheAccountForItsPassOnly) {
  SignUp();
  const auto state = server->StateCopy();
  const auto& account = state["accounts"].begin().value();
  Api::Request::Standard::HandoverAccount handover(*world);
  handover._id = std::stoi(account["user_id"].get<std::string>());
  handover._handover_pass = "not-it";
  ASSERT_TRUE(Send(handover));
  EXPECT_EQ(handover.result.code, 1000);
  handover._handover_pass = account["handover_pass"].get<std::string>();
  ASSERT_TRUE(Send(handover));
  ASSERT_EQ(handover.result.code, 100);
  EXPECT_EQ(handover.result.response.user_id, handover._id);
  EXPECT_EQ(handover.result.response.pass, account["pass"].get<std::string>());
  for (const auto& r : server->Requests())
    for (const auto& [name, value] : r.form)
      if (name == "handover_pass") {
        EXPECT_EQ(value, "***") << "masked in the server's log";
      }
}

}  // namespace

namespace {

// A new account begins with what the start state names; a received stones
// present adds its amount to the free stones once, any other present only
// leaves the list.
TEST_F(GameServerTest, NewAccountsGetTheStartGiftsAndReceivedStonesCount) {
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/../tools/game_server/start_state.json");
  server.reset();
  std::filesystem::remove(state_dir.path() / "state.json");  // a first run: the start state counts
  Restart(nlohmann::json::parse(in));
  SignUp();
  Api::Request::User::Info info(*world);
  ASSERT_TRUE(Send(info));
  EXPECT_EQ(info.result.response.free_stone_count, 500);
  EXPECT_EQ(info.result.response.stone_count, 0);

  Api::Request::Present::PresentList list(*world);
  ASSERT_TRUE(Send(list));
  const auto presents =
      nlohmann::json::parse(server->Decrypt(list.result.response.present_list).value_or("[]"));
  ASSERT_EQ(presents.size(), 4u);
  const std::vector<std::pair<int, int>> expected = {{1004, 2000}, {2001, 10}, {4002, 3}, {1002, 100}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(presents[i]["item_id"], expected[i].first) << i;
    EXPECT_EQ(presents[i]["amount"], expected[i].second) << i;
  }

  const std::string user = *world->State<game::GlobalData>().SaveData.userData.userID;
  ASSERT_TRUE(server->AddPresent(user, 90, 2, 1002, 50, "test"));
  EXPECT_FALSE(server->AddPresent("no such user", 91, 2, 1002, 50, ""));
  Api::Request::Present::PresentReceive receive(*world);
  receive.presentData = {{90, 2, 1002, 50, ""}, {presents[1]["present_id"].get<int>(), 1, 2001, 10, ""}};
  ASSERT_TRUE(Send(receive));
  ASSERT_TRUE(Send(info));
  EXPECT_EQ(info.result.response.free_stone_count, 550);
  receive.Reset();
  ASSERT_TRUE(Send(receive));  // the same presents again: already received
  info.Reset();
  ASSERT_TRUE(Send(info));
  EXPECT_EQ(info.result.response.free_stone_count, 550);
  const auto left =
      nlohmann::json::parse(server->Decrypt(receive.result.response.present_list).value_or("[]"));
  EXPECT_EQ(left.size(), 3u);

  ASSERT_TRUE(server->SetStones(user, 7, 8));
  info.Reset();
  ASSERT_TRUE(Send(info));
  EXPECT_EQ(info.result.response.stone_count, 7);
  EXPECT_EQ(info.result.response.free_stone_count, 8);
}

}  // namespace
