#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/net/ApiRequests.h"
#include "tests/net/ApiTestSupport.h"

using Fault = tools::GameServer::Fault;
namespace Api = game::Api;

namespace {

using api_test::ApiTest;

TEST_F(ApiTest, HeaderCarriesTheAccountOnceMadeAndNoSecretIsLogged) {
  User().uuid.reset();
  Api::Request::Standard::Check check(*world);
  ASSERT_TRUE(Send(check));
  EXPECT_EQ(Api::CommunicationBase::IdentityText(*world), "1.0.5;0;;");

  Api::Request::Standard::Myaccount account(*world);
  ASSERT_TRUE(Send(account));
  ASSERT_EQ(account.result.code, 100);
  const std::string id = account.result.response.user_id, pass = account.result.response.pass;
  ASSERT_FALSE(id.empty());
  ASSERT_FALSE(pass.empty());
  User().userID = id;
  User().uuid = pass;

  Api::Request::User::Info info(*world);
  ASSERT_TRUE(Send(info));
  EXPECT_EQ(info.result.code, 100);
  EXPECT_EQ(info.result.response.stone_count, 0);

  const auto requests = server->Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].header, "1.0.5;0;;");
  EXPECT_EQ(requests[1].form, (decltype(requests[1].form){{"platform", "0"}}));
  EXPECT_EQ(requests[2].header, "1.0.5;0;" + id + ";***");
  EXPECT_EQ(requests[2].form, (decltype(requests[2].form){{"test", "testVal"}}));
  const std::string header =
      game::MasterAccess(*world).EncryptMaster(Api::CommunicationBase::IdentityText(*world));
  EXPECT_TRUE(
      net_test::LogHoldsNone(world.log, {pass, header, Api::CommunicationBase::IdentityText(*world)}));

  // Someone else's pass is refused.
  User().uuid = pass + "x";
  ASSERT_TRUE(Send(info));
  EXPECT_EQ(info.result.code, 1000);
}

TEST_F(ApiTest, ResendAfterAFinalFailureWaitsForItsOwnAnswer) {
  server->ScriptFault("standard/check", Fault::WithStatus(500));
  Api::Request::Standard::Check check(*world);
  ASSERT_TRUE(Send(check));
  ASSERT_EQ(check.result.code, 1000);
  EXPECT_EQ(RetriesGranted(check), 3);
  check.Request();
  EXPECT_TRUE(check.IsApiWait()) << "a fresh answer, not the last code";
  ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return !check.IsApiWait(); }));
  EXPECT_EQ(check.result.code, 100);
  EXPECT_EQ(check.RetryCount(), 4) << "the retry count stays until Reset";

  // A slow attempt sent over: its late answer is not read by the next one.
  check.Reset();
  server->ScriptFault("standard/check", Fault::Delayed(0.2));
  server->ScriptFault("standard/check", Fault::WithStatus(404));
  check.Request();
  ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return server->Arrived() == 3; }));
  check.Request();
  ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return !check.IsApiWait(); }));
  EXPECT_EQ(check.result.code, 1000);
  ASSERT_TRUE(net_test::RunUntilNet(*world, [&] { return server->Requests().size() == 4; }));
  world->RunFrames(2);
  EXPECT_EQ(check.result.code, 1000) << "the dropped attempt left no answer behind";
}

TEST_F(ApiTest, ReceiveListIsSentEncipheredAndLeftOutWhenEmpty) {
  ASSERT_TRUE(Send(*std::make_unique<Api::Request::Standard::Myaccount>(*world)));
  const auto state = server->StateCopy();
  const auto& account = state["accounts"].begin().value();
  User().userID = account["user_id"].get<std::string>();
  User().uuid = account["pass"].get<std::string>();

  Api::Request::Present::PresentList list(*world);
  ASSERT_TRUE(Send(list));
  EXPECT_EQ(list.result.code, 100);
  Api::Request::Present::PresentReceive receive(*world);
  receive.presentData = {{7, 2, 1001, 5, ""}, {10, 1, 1003, 1, ""}};
  ASSERT_TRUE(Send(receive));
  EXPECT_EQ(receive.result.code, 100);

  const auto requests = server->Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(requests[1].form.empty()) << "nothing received: no field";
  ASSERT_EQ(requests[2].form.size(), 1u);
  EXPECT_EQ(requests[2].form[0].first, "receive_id");
  EXPECT_EQ(server->Decrypt(requests[2].form[0].second).value_or(""), R"({"receiveList":["2-7","1-10"]})");

  // A list whose cipher text holds both "+" and "/" arrives whole.
  Api::RecParamReceiveList probe;
  int id = 1;
  for (; id < 500; ++id) {
    probe.receiveList = {"1-" + std::to_string(id)};
    const std::string c = game::MasterAccess(*world).EncryptMaster(probe.ToJson());
    if (c.find('+') != std::string::npos && c.find('/') != std::string::npos) break;
  }
  ASSERT_LT(id, 500);
  receive.presentData = {{id, 1, 1001, 1, ""}};
  ASSERT_TRUE(Send(receive));
  const std::string cipher = server->Requests().back().form.at(0).second;
  EXPECT_EQ(cipher, game::MasterAccess(*world).EncryptMaster(probe.ToJson()));
}

}  // namespace
