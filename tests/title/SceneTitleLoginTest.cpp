#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Settings.h"
#include "game/data/LocalData.h"
#include "tests/support/BundleFixture.h"
#include "tests/title/TitleTestWorld.h"

using Fault = tools::GameServer::Fault;
using title_test::Ids;
using title_test::kOffline;
using title_test::kVersionUp;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// The server down: the check's notice, the list's notice, no login, home;
// the built-in list's bundles are all in the cache from an earlier download.
TEST_F(SceneTitleTest, FinishedPlayerWithTheServerDownPlaysOfflineToTheHomeMenu) {
  testing_support::BundleFixture cached(*W());
  SaveAccount(game::TutorialState::Finished);
  server->ScriptFault("standard/check", Fault::WithStatus(500, 4));
  server->ScriptFault("resource/master/list.json", Fault::WithStatus(404));
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(TapNotice(kOffline));
  ASSERT_TRUE(TapNotice({100041, 100042, 100043}));
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  EXPECT_EQ(Count("user/info"), 0);
  EXPECT_EQ(Count("asset/info"), 0);
  EXPECT_EQ(Count("resource/master/MstItem.json"), 0);  // the built-in tables stay
  ASSERT_TRUE(W()->RunUntil([&] { return W()->CurrentSceneName() == "Scene_HomeMenu"; }, 200));
}

// Login failures: after retries, or at a maintenance answer (an ordinary
// failure here), the notice and DECIDE_WAIT offline; a version-up gives the
// title back in CONTROLABLE with the store page instead of holding LOGIN.
TEST_F(SceneTitleTest, LoginFailuresEndInTheirStates) {
  struct Case {
    const char* name;
    Fault fault;
    Ids ids;
    STATE state;
    int requests;
  };
  const Case cases[] = {{"500 x 4", Fault::WithStatus(500, 4), kOffline, STATE::DECIDE_WAIT, 4},
                        {"maintenance", Fault::WithCode(2200), kOffline, STATE::DECIDE_WAIT, 1},
                        {"version up", Fault::WithCode(2201), kVersionUp, STATE::CONTROLABLE, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SaveAccount(game::TutorialState::Prologue);
    server->ScriptFault("user/info", c.fault);
    OpenTitle();
    title()->OnButtonStart();
    ASSERT_TRUE(TapNotice(c.ids));
    const bool version_up = c.state == STATE::CONTROLABLE;
    // CONTROLABLE also holds while the flow runs; back in it, the flow has ended.
    ASSERT_TRUE(
        Run([&] { return title()->State() == c.state && !(version_up && title()->IsStartFlowRunning()); }));
    EXPECT_EQ(Count("user/info"), c.requests);
    EXPECT_EQ(global().IsOffline, !version_up);
    EXPECT_EQ(Opened(), version_up ? std::vector<std::string>{W()->settings().GetString("url.store")}
                                   : std::vector<std::string>{});
  }
}

// A table list naming an unsafe name writes only the safe table's cache file.
TEST_F(SceneTitleTest, UnsafeTableNameInTheListWritesNoFile) {
  SaveAccount(game::TutorialState::Finished);
  server->ReplaceTable("list", R"([{"mstName":"../x","version":1},{"mstName":"MstItem","version":1}])");
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  const std::filesystem::path item = game::LocalData(*W()).PathOf("MstItem");
  EXPECT_TRUE(std::filesystem::exists(item));
  // "../x" would land beside the cache directory.
  for (const auto& e : std::filesystem::recursive_directory_iterator(item.parent_path().parent_path()))
    EXPECT_NE(e.path().filename(), "x.json") << e.path();
}

}  // namespace
