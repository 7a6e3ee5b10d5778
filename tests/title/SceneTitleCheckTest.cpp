#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Settings.h"
#include "game/title/SignUpWindow.h"
#include "tests/net/NetTestSupport.h"
#include "tests/title/TitleTestWorld.h"

using Fault = tools::GameServer::Fault;
using title_test::Ids;
using title_test::kOffline;
using title_test::kVersionUp;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// Check failures, each ending in its notice and state.
TEST_F(SceneTitleTest, CheckVersionUpStaysOnTheTitleOpensTheStoreAndChecksAgain) {
  server->ScriptFault("standard/check", Fault::WithCode(2201));
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(TapNotice(kVersionUp));
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
  EXPECT_EQ(Opened(), std::vector<std::string>{W()->settings().GetString("url.store")});
  EXPECT_EQ(Count("standard/check"), 1);
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return Count("standard/check") == 2; }));
}

TEST_F(SceneTitleTest, CheckFailuresGoOnOfflineToTheSignUp) {
  struct Case {
    const char* name;
    Fault fault;
    Ids ids;
  };
  const Case cases[] = {{"maintenance", Fault::WithCode(2200), {100101, 100102, 100103}},
                        {"500 x 4", Fault::WithStatus(500, 4), kOffline},
                        {"time-out", Fault::Delayed(net_test::kPastTimeOut), kOffline}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    net_test::UseShortTimeouts(*W());  // the time-out is one of the failures
    server->ScriptFault("standard/check", c.fault);
    OpenTitle();
    title()->OnButtonStart();
    ASSERT_TRUE(TapNotice(c.ids));
    EXPECT_TRUE(global().IsOffline);
    ASSERT_TRUE(Run([&] { return Window() != nullptr; }));  // the continuation runs
    W()->DestroyNow(&Window()->object());
  }
}

// Account failures: notice, offline, CONTROLABLE, and the next tap shows the window.
TEST_F(SceneTitleTest, AccountFailuresEndInControlableAndTheNextTapShowsTheWindow) {
  struct Case {
    const char* name;
    Fault fault;
    Ids ids;
  };
  const Case cases[] = {{"maintenance", Fault::WithCode(2200), {100111, 100112, 100113}},
                        {"version up", Fault::WithCode(2201), kVersionUp},
                        {"500 x 4", Fault::WithStatus(500, 4), {100071, 100072, 100073}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    server->ScriptFault("standard/myaccount", c.fault);
    OpenTitle();
    title()->OnButtonStart();
    ASSERT_TRUE(Agree());
    ASSERT_TRUE(TapNotice(c.ids));
    EXPECT_TRUE(global().IsOffline);
    ASSERT_TRUE(
        Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
    ASSERT_TRUE(Run([&] { return AnyWindow() == nullptr; }));
    title()->OnButtonStart();
    ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
    W()->DestroyNow(&Window()->object());
  }
}

// A success without the id or the pass it must carry is an unexpected answer:
// nothing is saved, and the next tap offers the sign-up again.
TEST_F(SceneTitleTest, AccountAnswerWithoutIdOrPassLeavesTheSaveUntouched) {
  const char* bodies[] = {R"({"code":100})", R"({"code":100,"response":{"user_id":"","pass":"p"}})",
                          R"({"code":100,"response":{"user_id":"100001"}})"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    Fresh();
    server->ScriptFault("standard/myaccount", Fault::WithBody(body, tools::GameServer::kAlways));
    OpenTitle();
    const auto save = global().SaveData.filepath();
    const std::optional<std::string> before = W()->files().ReadAll(save);
    const game::UserData user_before = user();
    title()->OnButtonStart();
    ASSERT_TRUE(Agree());
    ASSERT_TRUE(TapNotice({100071, 100072, 100073}));
    EXPECT_EQ(Count("standard/myaccount"), 4);  // the first attempt and three more
    EXPECT_EQ(user().uuid, user_before.uuid);
    EXPECT_EQ(user().userID, user_before.userID);
    EXPECT_EQ(user().userName, user_before.userName);
    EXPECT_EQ(W()->files().ReadAll(save), before);
    ASSERT_TRUE(
        Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
    ASSERT_TRUE(Run([&] { return AnyWindow() == nullptr; }));
    title()->OnButtonStart();
    ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
    W()->DestroyNow(&Window()->object());
  }
}

// A retried account request does not show the window again.
TEST_F(SceneTitleTest, RetriedAccountRequestShowsOneWindow) {
  server->ScriptFault("standard/myaccount", Fault::WithStatus(500));
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(Agree());
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  EXPECT_EQ(Count("standard/myaccount"), 2);
  EXPECT_EQ(AnyWindow(), nullptr);
}

}  // namespace
