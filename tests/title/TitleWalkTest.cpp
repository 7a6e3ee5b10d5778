// The title's walks as the executable runs them, headless: the initial scene,
// then frames of 1/60 s with the touches of the walk's input script, against
// the loopback game and content server (a free port, a state file of its
// own, the built server tree with its bundles). A notice that opens is read
// and tapped through the screen, as a player would; under scripted server
// faults each walk shows the notices its failures call for and ends where
// they lead, with nothing kept from a failed answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameRunner.h"
#include "engine/bundle/BundleCache.h"
#include "engine/core/Json.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/data/GlobalData.h"
#include "game/data/LocalData.h"
#include "game/data/SaveData.h"
#include "game/frame/SceneControl.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/net/ApiRequests.h"
#include "game/title/Scene_Title.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TestWorld.h"
#include "tools/game_server/lib/GameServer.h"

using Fault = tools::GameServer::Fault;
using FaultKind = tools::GameServer::FaultKind;
using STATE = game::Scene_Title::STATE;

namespace {

// The length of a walk, as `--seconds 60` runs it.
constexpr int kWalkFrames = 60 * 60;
// The finger that taps notices (the scripts use finger 0).
constexpr int kNoticeFinger = 7;
constexpr const char* kTitleScene = "Scene_Title";
constexpr const char* kTutorialScene = "Scene_TutorialTop";
constexpr const char* kHomeScene = "Scene_HomeMenu";
constexpr const char* kMaster = "resource/master/";
constexpr int kTables = 43;

std::string Fixture(const std::string& name) { return std::string(TEST_FIXTURE_DIR) + "/title/" + name; }

struct WalkEnd {
  std::string scene;
  std::optional<STATE> title_state;  // when the title is the scene
  bool flow_running = false;
  std::vector<int> notices;  // the title id of each notice tapped, in order
};

// The four misbehaviours every endpoint of a walk is tried with, each on every
// request of that path.
struct NamedFault {
  const char* name;
  Fault fault;
  bool time_out = false;  // outlasts the time-outs, which the walk then shortens
};
std::vector<NamedFault> Faults() {
  auto always = [](Fault f) {
    f.count = tools::GameServer::kAlways;
    return f;
  };
  return {{"500", always(Fault::WithStatus(500))},
          {"past the time-out", always(Fault::Delayed(net_test::kPastTimeOut)), true},
          {"closed connection", always(Fault::Of(FaultKind::DropBeforeAnswer))},
          {"not JSON", always(Fault::Of(FaultKind::NotJson))}};
}

class TitleWalkTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }

  // A fresh World (the game's, with data directories of its own) and server.
  void Fresh() {
    server.reset();
    world_ = std::make_unique<testing_support::GameWorld>();
    server_dir_ = std::make_unique<testing_support::TempDir>();
    tools::GameServer::Config config;
    config.resource_dir = TEST_RESOURCE_DIR;
    config.server_tree = TEST_SERVER_TREE_DIR;
    config.key_phrase = W().settings().GetString("master.key_phrase");
    config.iv_phrase = W().settings().GetString("master.iv_phrase");
    config.state_file = server_dir_->path() / "game_server_state.json";
    std::ifstream start(std::string(TEST_CONTENT_DIR) + "/../tools/game_server/start_state.json");
    config.start_state = nlohmann::json::parse(start, nullptr, false);
    ASSERT_TRUE(config.start_state.is_object());
    server = std::make_unique<tools::GameServer>(config);
    ASSERT_TRUE(server->Start(0));
    net_test::UseServer(W(), *server);
    // A stalled bundle fails after a second, as the API requests do here.
    W().settings().Set("bundle.low_speed_seconds", 1);
    setup_requests = 0;
  }
  engine::World& W() { return **world_; }

  // A player who signed up and finished the tutorial, saved as the title loads it.
  void FinishedPlayer() {
    game::Api::Request::Standard::Myaccount account(W());
    account.Request();
    ASSERT_TRUE(net_test::RunUntilNet(W(), [&] { return !account.IsApiWait(); }));
    ASSERT_FALSE(account.IsApiError());
    game::SaveData save(W());
    save.Load();
    save.userData.userID = account.result.response.user_id;
    save.userData.uuid = account.result.response.pass;
    save.userData.userName = std::string("SUMMONER");
    save.userData.tutorialState = game::TutorialState::Finished;
    ASSERT_TRUE(save.Save());
    setup_requests = static_cast<int>(server->Requests().size());
  }

  // The open OK notice waiting for its tap, or null.
  game::Dialog_OK* OpenNotice() {
    game::DialogRoot* root = game::DialogRoot::Instance(W());
    if (root == nullptr) return nullptr;
    std::vector<game::Dialog_OK*> found;
    root->object().GetComponentsInChildren<game::Dialog_OK>(found, false);
    for (game::Dialog_OK* d : found)
      if (!d->IsFinished() && d->State() == game::DialogBase::STATE::WAIT) return d;
    return nullptr;
  }

  // The title id of a notice, by its title and message among the common
  // messages it may show; the download confirmation (whose message carries
  // the size) is 100061.
  int TitleIdOf(const game::Dialog_OK& d) {
    for (const int id :
         {10001, 10011, 10021, 22001, 22011, 100031, 100041, 100051, 100071, 100091, 100101, 100111})
      if (d.title == game::CommonMessage::Get(W(), id) && d.message == game::CommonMessage::Get(W(), id + 1))
        return id;
    return d.title == game::CommonMessage::Get(W(), 100061) ? 100061 : -1;
  }

  const game::Scene_Title* Title() {
    engine::SceneObject* o = W().Find("Title");
    return o ? o->GetComponent<game::Scene_Title>() : nullptr;
  }

  // Plays the walk: the script's touches by frame, and a tap on every OK
  // notice that opens other than the download confirmation (which the
  // scripts tap themselves). Ends after kWalkFrames, or once the walk has
  // reached the tutorial or the home menu, or when its start flow has ended
  // back in CONTROLABLE.
  WalkEnd Walk(const std::string& script_name) {
    WalkEnd end;
    std::string error;
    auto script = engine::InputScript::Load(Fixture(script_name), error);
    EXPECT_TRUE(script) << error;
    if (!script) return end;
    engine::Input& input = engine::Input::Of(W());
    script->ApplyScreen(input);
    app::FrameRunner runner(W(), &*script);
    W().LoadSceneAsync(std::string(game::SceneControl::sceneName[0]));
    bool pressed = false;
    bool flow_seen = false;
    for (int i = 0; i < kWalkFrames; ++i) {
      if (pressed) {
        input.Release(kNoticeFinger);
        pressed = false;
      } else if (game::Dialog_OK* d = OpenNotice(); d != nullptr && TitleIdOf(*d) != 100061) {
        engine::Button* ok = d->object().GetComponentInChildren<engine::Button>();
        const auto rect = ok ? engine::UiSystem::Of(W()).ScreenRect(*engine::RectTransform::Of(ok->object()))
                             : std::nullopt;
        EXPECT_TRUE(rect) << "a notice without a button to tap";
        if (!rect) break;
        end.notices.push_back(TitleIdOf(*d));
        input.Press(kNoticeFinger, {rect->x + rect->width / 2, rect->y + rect->height / 2});
        pressed = true;
      }
      runner.Frame();
      const std::string& scene = W().CurrentSceneName();
      if (i > kScriptEnd && (scene == kTutorialScene || scene == kHomeScene)) break;
      // The walk rests on the title once its start flow has ended.
      const game::Scene_Title* t = Title();
      flow_seen = flow_seen || (t != nullptr && t->IsStartFlowRunning());
      if (flow_seen && t != nullptr && t->State() == STATE::CONTROLABLE && !t->IsStartFlowRunning() &&
          OpenNotice() == nullptr && !pressed)
        break;
    }
    end.scene = W().CurrentSceneName();
    if (const game::Scene_Title* t = Title()) {
      end.title_state = t->State();
      end.flow_running = t->IsStartFlowRunning();
    }
    return end;
  }

  // The paths the walk asked the server for, after the set-up's own; the
  // bundle manifest, which the initial scene's bundle manager fetches once at
  // start-up whatever the title does, is not the walk's.
  std::vector<std::string> WalkRequests() const {
    std::vector<std::string> paths;
    const auto log = server->Requests();
    for (std::size_t i = static_cast<std::size_t>(setup_requests); i < log.size(); ++i)
      if (log[i].path != kManifest) paths.push_back(log[i].path);
    return paths;
  }
  static constexpr const char* kManifest = "AssetBundleResources/android/android";
  int Count(const std::string& path) const {
    int n = 0;
    for (const std::string& p : WalkRequests()) n += p == path ? 1 : 0;
    return n;
  }

  // The asset list of the server tree.
  static nlohmann::json TreeList() {
    std::ifstream in(std::string(TEST_SERVER_TREE_DIR) + "/" + tools::GameServer::kAssetListFile);
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
  }
  // The first bundle of the served asset list.
  static std::string FirstBundle() {
    const nlohmann::json list = TreeList();
    if (list.empty()) return {};
    std::string path = list[0].value("path", "");
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    return path.empty() ? path : "AssetBundleResources/android/" + path;
  }

  // The last frame the scripts touch on.
  static constexpr int kScriptEnd = 700;

  std::unique_ptr<testing_support::GameWorld> world_;
  std::unique_ptr<testing_support::TempDir> server_dir_;
  std::unique_ptr<tools::GameServer> server;
  int setup_requests = 0;
};

TEST_F(TitleWalkTest, NewPlayerSignsUpIntoTheTutorial) {
  const WalkEnd end = Walk("new_player.json");
  EXPECT_EQ(end.scene, kTutorialScene);
  EXPECT_TRUE(end.notices.empty());
  EXPECT_EQ(WalkRequests(), (std::vector<std::string>{"standard/check", "standard/myaccount"}));
  game::SaveData saved(W());
  ASSERT_EQ(saved.Load(), game::SaveData::LoadResult::Loaded);
  EXPECT_EQ(saved.userData.userID, std::string("100001"));
  EXPECT_EQ(saved.userData.userName, std::string("SUMMONER"));
}

TEST_F(TitleWalkTest, FinishedPlayerDownloadsEverythingAndGoesHome) {
  FinishedPlayer();
  const WalkEnd end = Walk("finished_player.json");
  EXPECT_EQ(end.scene, kHomeScene);
  EXPECT_TRUE(end.notices.empty());
  const std::vector<std::string> paths = WalkRequests();
  ASSERT_GE(paths.size(), 3u + kTables);
  EXPECT_EQ(paths.front(), "standard/check");
  EXPECT_EQ(paths[1], std::string(kMaster) + "list.json");
  for (int i = 0; i < kTables; ++i)
    EXPECT_EQ(paths[2 + i].rfind(std::string(kMaster) + "Mst", 0), 0u) << paths[2 + i];
  EXPECT_EQ(paths[2 + kTables], "asset/info");
  int bundles = 0;
  for (std::size_t i = 3 + kTables; i + 1 < paths.size(); ++i) {
    EXPECT_EQ(paths[i].rfind("AssetBundleResources/android/", 0), 0u) << paths[i];
    ++bundles;
  }
  EXPECT_GT(bundles, 0);
  EXPECT_EQ(paths.back(), "user/info");
  EXPECT_TRUE(engine::BundleCache::Of(W()).IsCached(engine::BundleCache::NameOf(FirstBundle()), 1));
}

// The new player's walk with each of its requests failing every time.
TEST_F(TitleWalkTest, NewPlayerWalkUnderFaults) {
  struct Case {
    const char* path;
    std::vector<int> notices;
    const char* scene;
    bool account;  // the save holds an account at the end
  };
  // A check that fails goes on offline to the sign-up, which the server
  // still answers; a failed sign-up gives the title back.
  const Case cases[] = {{"standard/check", {100031}, kTutorialScene, true},
                        {"standard/myaccount", {100071}, kTitleScene, false}};
  for (const Case& c : cases)
    for (const NamedFault& f : Faults()) {
      SCOPED_TRACE(std::string(c.path) + ": " + f.name);
      Fresh();
      server->ScriptFault(c.path, f.fault);
      if (f.time_out) net_test::UseShortTimeouts(W());
      const WalkEnd end = Walk("new_player.json");
      EXPECT_EQ(end.notices, c.notices);
      EXPECT_EQ(end.scene, c.scene);
      if (std::string(c.scene) == kTitleScene) {
        EXPECT_EQ(end.title_state, STATE::CONTROLABLE);
        EXPECT_FALSE(end.flow_running);
      }
      game::SaveData saved(W());
      saved.Load();
      EXPECT_EQ(!saved.userData.userID.value_or("").empty(), c.account);
    }
}

// The finished player's walk with one kind of request failing every time.
class FinishedWalkFaults : public TitleWalkTest {
 protected:
  struct Expect {
    std::vector<int> notices;
    const char* scene;
  };
  static constexpr std::size_t kFewBundles = 3;
  // The server's asset list is cut to its first bundles, which the walk
  // downloads (the whole list is the happy walk's).
  void RunCases(const std::string& path, const Expect& expect, const std::function<void()>& check = {}) {
    nlohmann::json few = nlohmann::json::array();
    for (const auto& e : TreeList())
      if (few.size() < kFewBundles) few.push_back(e);
    for (const NamedFault& f : Faults()) {
      SCOPED_TRACE(path + ": " + f.name);
      Fresh();
      FinishedPlayer();
      server->SetAssetList(few);
      server->ScriptFault(path, f.fault);
      if (f.time_out) net_test::UseShortTimeouts(W());
      const WalkEnd end = Walk("finished_player.json");
      EXPECT_EQ(end.notices, expect.notices);
      EXPECT_EQ(end.scene, expect.scene);
      if (std::string(expect.scene) == kTitleScene) {
        EXPECT_EQ(end.title_state, STATE::CONTROLABLE);
        EXPECT_FALSE(end.flow_running);
      }
      if (check) check();
    }
  }
};

// Offline after the check: the tables are still fetched, the built-in asset
// list names bundles the fresh cache lacks, and nothing can download them.
TEST_F(FinishedWalkFaults, Check) {
  RunCases("standard/check", {{100031, 100091}, kTitleScene}, [&] {
    EXPECT_EQ(Count("asset/info"), 0);
    EXPECT_EQ(Count("user/info"), 0);
  });
}

// The built-in tables stay; the rest of the walk goes on to the home menu.
TEST_F(FinishedWalkFaults, VersionList) {
  RunCases(std::string(kMaster) + "list.json", {{100041}, kHomeScene}, [&] {
    EXPECT_EQ(Count(std::string(kMaster) + "MstItem.json"), 0);
    EXPECT_FALSE(std::filesystem::exists(game::LocalData(W()).PathOf("list")));
  });
}

// A table that fails stays built in and is not cached; the others are.
TEST_F(FinishedWalkFaults, Table) {
  RunCases(std::string(kMaster) + "MstItem.json", {{}, kHomeScene}, [&] {
    EXPECT_FALSE(std::filesystem::exists(game::LocalData(W()).PathOf("MstItem")));
    EXPECT_TRUE(std::filesystem::exists(game::LocalData(W()).PathOf("MstArea")));
  });
}

// The downloader's notice, then the title's; the built-in list is downloaded.
TEST_F(FinishedWalkFaults, AssetList) { RunCases("asset/info", {{100091, 100051}, kHomeScene}); }

// A bundle that fails its every attempt ends the download unfinished; it is not cached.
TEST_F(FinishedWalkFaults, Bundle) {
  const std::string bundle = FirstBundle();
  ASSERT_FALSE(bundle.empty());
  RunCases(bundle, {{100091}, kTitleScene}, [&] {
    EXPECT_FALSE(engine::BundleCache::Of(W()).IsCached(engine::BundleCache::NameOf(bundle), 1));
    EXPECT_EQ(Count("user/info"), 0);
  });
}

// A failed login goes on offline to the home menu, without the stones.
TEST_F(FinishedWalkFaults, Login) {
  RunCases("user/info", {{100031}, kHomeScene},
           [&] { EXPECT_TRUE(W().State<game::GlobalData>().IsOffline); });
}

}  // namespace
