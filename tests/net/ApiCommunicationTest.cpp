#include <gtest/gtest.h>

#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/sound/Snd.h"
#include "game/net/ApiRequests.h"
#include "game/net/ConnectionView.h"
#include "tests/net/ApiTestSupport.h"

using Fault = tools::GameServer::Fault;
using FaultKind = tools::GameServer::FaultKind;
namespace Api = game::Api;

namespace {

using api_test::ApiTest;

TEST_F(ApiTest, EveryOutcomeEndsAsItsCodeWithItsRetryBudget) {
  struct Case {
    const char* what;
    std::optional<Fault> fault;
    int code;
    int retries;
  };
  const Case cases[] = {
      {"success", std::nullopt, 100, 0},
      {"400", Fault::WithStatus(400), 1000, 3},
      {"404", Fault::WithStatus(404), 1000, 3},
      {"399", Fault::WithStatus(399), 1002, 3},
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
      {"code past 63 bits", Fault::WithBody(R"({"code":18446744073709551615})"), 1002, 3},
      {"user_id past 63 bits", Fault::WithBody(R"({"code":100,"user_id":18446744073709551615})"), 1002, 3},
      {"nested deeper than any answer",
       Fault::WithBody("{\"code\":100,\"x\":" + std::string(300, '[') + std::string(300, ']') + "}"), 1002,
       3},
      {"code at 2^63 as a fraction", Fault::WithBody(R"({"code":9223372036854775808.0})"), 1002, 3},
      {"maintenance", Fault::WithCode(2200), 2200, 0},
      {"version up", Fault::WithCode(2201), 2201, 0},
  };
  net_test::UseShortTimeouts(*world);  // the time-out is one of the outcomes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fault) server->ScriptFault("standard/check", *c.fault);
    Api::Request::Standard::Check check(*world);
    check.Request();
    // Polled as a caller does: while it waits, it is no error.
    int waiting_polls = 0;
    ASSERT_TRUE(net_test::RunUntilNet(
        *world,
        [&] {
          if (!check.IsApiWait()) return true;
          ++waiting_polls;
          EXPECT_FALSE(check.IsApiError()) << "poll " << waiting_polls << " while waiting";
          return false;
        },
        net_test::kApiTimeout + 2))
        << "no attempt outlasts the time-out";
    EXPECT_GT(waiting_polls, 0);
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

// An answer longer than the cap ends as the network failure it is, whatever
// it holds.
TEST_F(ApiTest, AnswerPastTheCapIsANetworkError) {
  server->ScriptFault("standard/check",
                      Fault::WithBody(R"({"code":100,"message":")" + std::string(4000, 'm') + "\"}"));
  world->settings().Set("net.max_answer_bytes", 2000);
  Api::Request::Standard::Check check(*world);
  ASSERT_TRUE(Send(check));
  EXPECT_EQ(check.result.code, 1001);
  EXPECT_TRUE(world.log.Contains("larger than 2000 bytes"));
  world->settings().Set("net.max_answer_bytes", 1e300);  // out of range: the default cap
  ASSERT_TRUE(Send(check));
  EXPECT_EQ(check.result.code, 100);
}

// The account answers are a success only with what the next requests send:
// an id and a pass.
TEST_F(ApiTest, AccountAnswersWithoutIdOrPassAreUnexpected) {
  struct Case {
    const char* body;
    int code;
  };
  const Case sign_up[] = {{R"({"code":100})", 1002},
                          {R"({"code":100,"response":{"user_id":"7","pass":""}})", 1002},
                          {R"({"code":100,"response":{"user_id":"","pass":"p"}})", 1002},
                          {R"({"code":100,"response":{"user_id":"7","pass":"p"}})", 100},
                          {R"({"code":2200})", 2200}};
  for (const Case& c : sign_up) {
    SCOPED_TRACE(c.body);
    server->ScriptFault("standard/myaccount", Fault::WithBody(c.body));
    Api::Request::Standard::Myaccount account(*world);
    ASSERT_TRUE(Send(account));
    EXPECT_EQ(account.result.code, c.code);
  }
  const Case handover[] = {{R"({"code":100,"response":{"pass":"p"}})", 1002},
                           {R"({"code":100,"response":{"user_id":0,"pass":"p"}})", 1002},
                           {R"({"code":100,"response":{"user_id":7}})", 1002},
                           {R"({"code":100,"response":{"user_id":7,"pass":"p"}})", 100}};
  for (const Case& c : handover) {
    SCOPED_TRACE(c.body);
    server->ScriptFault("standard/handover_account", Fault::WithBody(c.body));
    Api::Request::Standard::HandoverAccount account(*world);
    ASSERT_TRUE(Send(account));
    EXPECT_EQ(account.result.code, c.code);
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
