#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Json.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/sound/Snd.h"
#include "game/net/ApiRequests.h"
#include "game/net/ConnectionView.h"
#include "tests/net/NetTestSupport.h"

using Fault = tools::GameServer::Fault;
using FaultKind = tools::GameServer::FaultKind;
namespace Api = game::Api;

namespace {

// A World with the built-in tables, the dialog host and the connection strip
// of the initial scene, talking to the loopback server.
class ApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::MasterAccess(*world).LoadBuiltInTables();
    auto host = world->resources().LoadTemplate("System/Dialogs");
    ASSERT_TRUE(host);
    world->Instantiate(*host);
    std::ifstream scene(std::string(TEST_CONTENT_DIR) + "/scenes/Scene_Initialize.json");
    const nlohmann::json tree = nlohmann::json::parse(scene);
    for (const auto& o : tree["objects"][0]["children"])
      if (o.value("name", "") == "ConnectionView") world->Instantiate(o, "Scene_Initialize");
    ASSERT_NE(game::ConnectionView::Instance(*world), nullptr) << "the initial scene holds the strip";
    server = net_test::StartServer(*world);
    ASSERT_NE(server, nullptr);
    net_test::UseServer(*world, *server);
  }
  // Sends and polls as a caller does; false when the answer did not come in time.
  bool Send(Api::CommunicationBase& request) {
    request.Request();
    return net_test::RunUntilNet(
        *world, [&] { return !request.IsApiWait(); }, net_test::kApiTimeout + 2);
  }
  int RetriesGranted(Api::CommunicationBase& request) {
    int granted = 0;
    while (request.IsRetry() && granted < 10) ++granted;
    return granted;
  }
  game::UserData& User() { return world->State<game::GlobalData>().SaveData.userData; }

  testing_support::GameWorld world;
  std::unique_ptr<tools::GameServer> server;
};

TEST_F(ApiTest, EveryOutcomeEndsAsItsCodeWithItsRetryBudget) {
  struct Case {
    const char* what;
    std::optional<Fault> fault;
    int code;
    int retries;
  };
  const Case cases[] = {
      {"success", std::nullopt, 100, 0},
      {"404", Fault::WithStatus(404), 1000, 3},
      {"past the time-out", Fault::Delayed(net_test::kPastTimeOut), 1001, 0},
      {"dropped before any answer", Fault::Of(FaultKind::DropBeforeAnswer), 1001, 0},
      {"dropped after the status line", Fault::Of(FaultKind::DropAfterStatusLine), 1001, 3},
      {"204", Fault::WithStatus(204), 1002, 3},
      {"302", Fault::WithStatus(302), 1002, 3},
      {"no JSON", Fault::Of(FaultKind::NotJson), 1002, 3},
      {"code 0", Fault::WithCode(0), 1002, 3},
      {"no JSON object", Fault::WithBody("[1,2]"), 1002, 3},
      {"no code", Fault::WithBody(R"({"app_ver":"1.0.5"})"), 1002, 3},
      {"wrong-typed field", Fault::WithBody(R"({"code":100,"user_id":"seven"})"), 1002, 3},
      {"maintenance", Fault::WithCode(2200), 2200, 0},
      {"version up", Fault::WithCode(2201), 2201, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fault) server->ScriptFault("standard/check", *c.fault);
    Api::Request::Standard::Check check(*world);
    ASSERT_TRUE(Send(check)) << "no attempt outlasts the time-out";
    EXPECT_EQ(check.result.code, c.code);
    EXPECT_EQ(check.IsApiError(), c.code != 100);
    if (c.code >= 1000 && c.code < 2000) {
      EXPECT_EQ(check.result.message, "通信に失敗しました");
      EXPECT_EQ(check.result.GetErrorTitle(), c.code * 10 + 1);
    }
    if (c.code != 100) {
      EXPECT_EQ(RetriesGranted(check), c.retries);
    }
  }
}

TEST_F(ApiTest, MaintenanceNoticeReturnsToTheTitleUnlessTreatedAsAFailure) {
  server->SetMode("maintenance");
  Api::Request::Standard::Check check(*world);
  ASSERT_TRUE(Send(check));
  ASSERT_TRUE(check.IsApiError());
  int actions = 0;
  check.ErrorAction([&] { ++actions; }, true);
  EXPECT_EQ(actions, 1) << "maintenance as an ordinary failure runs the caller's step";

  game::ConnectionView::Instance(*world)->Begin();
  check.ErrorAction([&] { ++actions; }, false);
  EXPECT_EQ(actions, 1);
  auto* root = game::DialogRoot::Instance(*world);
  ASSERT_EQ(root->OpenCount(), 1);
  game::Dialog_OK* dialog = root->object().GetComponentInChildren<game::Dialog_OK>();
  ASSERT_NE(dialog, nullptr);
  world->RunFrames(40);
  EXPECT_EQ(dialog->title_label->text, game::CommonMessage::Get(*world, 22001));
  EXPECT_EQ(dialog->message_label->text, game::CommonMessage::Get(*world, 22002));
  EXPECT_EQ(dialog->button_label->text, game::CommonMessage::Get(*world, 22003));
  dialog->OnButtonOK();
  ASSERT_TRUE(world->RunUntil([&] { return root->OpenCount() == 0; }, 120));
  EXPECT_EQ(game::SceneControl::nowScene(*world), game::SceneControl::SCENE::TITLE);
  EXPECT_TRUE(world->RunUntil([&] { return !game::ConnectionView::Instance(*world)->IsWorking(); }, 400))
      << "the strip ends";

  server->SetMode("version_up");
  ASSERT_TRUE(Send(check));
  check.ErrorAction([&] { ++actions; }, true);
  EXPECT_EQ(actions, 1) << "a version-up notice opens whatever noMainte says";
  dialog = root->object().GetComponentInChildren<game::Dialog_OK>();
  ASSERT_NE(dialog, nullptr);
  world->RunFrames(40);
  EXPECT_EQ(dialog->title_label->text, game::CommonMessage::Get(*world, 22011));
}

TEST_F(ApiTest, TitleCallbackStopsEverySoundChannel) {
  auto sound = world->resources().LoadTemplate("System/Sound");
  ASSERT_TRUE(sound);
  world->Instantiate(*sound);
  world->RunFrames(1);
  auto* snd = world->Service<game::Snd>();
  ASSERT_NE(snd, nullptr);
  Api::CommunicationBase::ApiErrorCallBackTitle (*world)();
  int stops = 0;
  for (const auto& cmd : snd->Queue()) stops += cmd.ev == game::Snd::SndObj::EVENT::STOP ? 1 : 0;
  EXPECT_EQ(stops, game::Snd::kChannelCount);
  EXPECT_EQ(game::SceneControl::nowScene(*world), game::SceneControl::SCENE::TITLE);
}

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

TEST_F(ApiTest, ConnectionStripShowsOnceForItsMinimumTime) {
  auto* view = game::ConnectionView::Instance(*world);
  const float min_time = view->min_time;
  view->OnFinish();  // while hidden: changes nothing
  view->Begin();
  view->Begin();
  EXPECT_TRUE(view->IsWorking());
  EXPECT_TRUE(view->connect_object->activeSelf());
  const int hold_frames = static_cast<int>((0.5 + min_time) * 60);
  world->RunFrames(hold_frames + 60);
  EXPECT_TRUE(view->IsWorking()) << "it waits for OnFinish";
  view->OnFinish();
  world->RunFrames(40);
  EXPECT_FALSE(view->IsWorking());
  EXPECT_FALSE(view->connect_object->activeSelf());

  view->Begin();
  view->OnFinish();
  world->RunFrames(hold_frames - 6);
  EXPECT_TRUE(view->IsWorking()) << "shown 0.5 s plus MinTime at least";
  world->RunFrames(6 + 40);
  EXPECT_FALSE(view->IsWorking());
}

}  // namespace
