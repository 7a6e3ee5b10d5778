#include <gtest/gtest.h>

#include <string>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/battle/scene/Scene_BattleDirectStart.h"
#include "game/data/GlobalData.h"
#include "game/frame/SceneControl.h"
#include "game/net/ApiRequests.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/game/SignedUpAccount.h"

namespace {

using Scene = game::SceneControl::SCENE;

constexpr const char* kBundlePath = "/prefabs/battlemap/battlemap_direct_test.unity3d";
constexpr const char* kBundleName = "battlemap_direct_test.unity3d";

// The direct start against the loopback server: the server lists one bundle
// (and serves it or not); the save holds an account or not; the api base is
// set or not (the content base always is).
TEST(SceneBattleDirectStart, TakesTheAssetListAndDownloadsWhatIsMissingBeforeTheBattle) {
  struct Case {
    const char* name;
    bool api_base, account, served;
    int list_requests;
    bool cached;
    bool download_failed;
  };
  const Case cases[] = {
      {"server list, bundle served", true, true, true, 1, true, false},
      {"server list, bundle absent", true, true, false, 1, false, true},
      // The built-in list names the shipped bundles, which this server does
      // not hold: their download fails and the battle comes up all the same.
      {"no account: built-in list", true, false, true, 0, false, true},
      {"no api base: built-in list", false, true, true, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::GameWorld w;
    std::unique_ptr<tools::GameServer> server = net_test::StartServer(*w);
    ASSERT_NE(server, nullptr);
    net_test::UseServer(*w, *server);
    const std::string zip = bundle_test::MakeZip({{"battlemap_direct_test.json", "{}"}});
    server->SetAssetList(nlohmann::json::array(
        {{{"path", kBundlePath}, {"version", 2}, {"size", static_cast<int>(zip.size())}}}));
    if (c.served) server->PutFile(std::string("AssetBundleResources/android") + kBundlePath, zip);
    if (c.account) {
      ASSERT_TRUE(testing_support::SignUpOnServer(*w));
      w->State<game::GlobalData>().SaveData.Save();
    }
    if (!c.api_base) w->settings().Set("url.api", std::string());

    ASSERT_TRUE(game::Scene_BattleDirectStart::Begin(*w, 10101));
    // Begin has returned: no counted frame has run, the battle is only requested.
    EXPECT_EQ(w->CurrentSceneName(), "Scene_Initialize");
    EXPECT_EQ(game::SceneControl::nowScene(*w), Scene::BATTLE);
    EXPECT_EQ(engine::BundleCache::Of(*w).IsCached(kBundleName, 2), c.cached);
    int list_requests = 0, bundle_requests = 0;
    for (const auto& r : server->Requests()) {
      if (r.path.find("asset/info") != std::string::npos) ++list_requests;
      if (r.path.find(kBundleName) != std::string::npos) ++bundle_requests;
    }
    EXPECT_EQ(list_requests, c.list_requests);
    EXPECT_EQ(bundle_requests, c.list_requests == 0 ? 0 : c.download_failed ? 3 : 1);
    EXPECT_EQ(w.log.Contains(engine::LogLevel::Error, "the bundle download failed"), c.download_failed);
    EXPECT_EQ(w.log.Contains(engine::LogLevel::Warning, "the asset list could not be fetched"), false);
    EXPECT_EQ(w->Find("AssetBundleDownloader"), nullptr);
    // The battle comes up whatever the download gave.
    EXPECT_TRUE(w->RunUntil([&] { return w->CurrentSceneName() == "Scene_Battle"; }, 60));
  }
}

}  // namespace
