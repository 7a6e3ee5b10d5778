#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Settings.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/data/MasterAccess.h"
#include "game/frame/bundles/AssetBundleDownloadView.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/frame/bundles/VYRAssetBundleManager.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"

namespace {

using bundle_test::BundleServer;
using bundle_test::MakeZip;
using Entry = game::AssetBundleDownloader::AssetData;

constexpr const char* kBase = "/AssetBundleResources/android";

struct DownloaderFixture : ::testing::Test {
  testing_support::TestWorld w;
  BundleServer server;
  engine::BundleCache& cache = engine::BundleCache::Of(*w);
  game::AssetBundleLoader* loader = nullptr;
  game::AssetBundleDownloader* dl = nullptr;
  DownloaderFixture() {
    w->settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true);
    w->settings().Set("url.resource", server.BaseUrl());
    loader = w->CreateObject("Loader")->AddComponent<game::AssetBundleLoader>();
    dl = w->CreateObject("Downloader")->AddComponent<game::AssetBundleDownloader>();
  }
  // Serves a bundle at path; its size, which the list must give.
  int Serve(const std::string& path) {
    std::string zip = MakeZip({{"x", path}});
    const int size = static_cast<int>(zip.size());
    server.Put(std::string(kBase) + path, std::move(zip));
    return size;
  }
  void Run() {
    dl->DLAssetBundle();
    ASSERT_TRUE(net_test::RunUntilNet(
        *w, [&] { return dl->IsDownloadComplete(); }, 20));
  }
};

TEST_F(DownloaderFixture, CachedEntriesCostNothingAndOnlyMissingOnesAreSized) {
  Serve("/a/one.unity3d");
  const int two = Serve("/b/two.unity3d");
  dl->TakeList({Entry{"/a/one.unity3d", 1, 100}, Entry{"/b/two.unity3d", 4, 2147483647},
                Entry{"/c/three.unity3d", 1, 2147483647}},
               "test");
  EXPECT_EQ(loader->List().size(), 3u);
  // Sizes are summed in 64 bits: two entries near the 32-bit limit.
  EXPECT_EQ(dl->GetTotalSize(), 100 + 2 * std::int64_t{2147483647});
  auto first = cache.LoadOrDownload(server.BaseUrl() + "AssetBundleResources/android/a/one.unity3d", 1);
  auto old = cache.LoadOrDownload(server.BaseUrl() + "AssetBundleResources/android/b/two.unity3d", 3);
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return first->IsDone() && old->IsDone(); }));
  ASSERT_TRUE(cache.IsCached("two.unity3d", 3));
  const int three = Serve("/c/three.unity3d");
  EXPECT_TRUE(dl->IsNeedDownload());
  EXPECT_EQ(dl->GetTotalSize(), 2 * std::int64_t{2147483647});
  // The download wants the bundles' true sizes.
  dl->TakeList(
      {Entry{"/a/one.unity3d", 1, 100}, Entry{"/b/two.unity3d", 4, two}, Entry{"/c/three.unity3d", 1, three}},
      "test");
  const int before = server.Total();
  Run();
  EXPECT_FALSE(dl->IsDownloadFailed());
  EXPECT_EQ(server.Total(), before + 2);
  EXPECT_FALSE(cache.IsCached("two.unity3d", 3));
  EXPECT_TRUE(cache.IsCached("two.unity3d", 4));
  EXPECT_EQ(dl->CompleteList(), (std::vector<std::string>{"/b/two.unity3d", "/c/three.unity3d"}));
  EXPECT_EQ(dl->GetDLCompSize(), two + three);
  EXPECT_FALSE(dl->IsNeedDownload());
  EXPECT_EQ(dl->GetTotalSize(), 0);
}

TEST_F(DownloaderFixture, AllCachedRunMakesNoRequest) {
  dl->TakeList({}, "test");
  Run();
  EXPECT_EQ(server.Total(), 0);
  EXPECT_FALSE(dl->IsNeedDownload());
}

TEST_F(DownloaderFixture, TwoFailuresThenServedIsStoredAfterThreeRequests) {
  const int size = Serve("/f.unity3d");
  server.Fail(std::string(kBase) + "/f.unity3d", 2, 500);
  dl->TakeList({Entry{"/f.unity3d", 1, size}}, "test");
  Run();
  EXPECT_FALSE(dl->IsDownloadFailed());
  EXPECT_EQ(server.Hits(std::string(kBase) + "/f.unity3d"), 3);
  EXPECT_TRUE(cache.IsCached("f.unity3d", 1));
}

TEST_F(DownloaderFixture, ABundleThatNeverArrivesEndsTheRunAsFailed) {
  server.Put(std::string(kBase) + "/damaged.unity3d", "not a zip");
  Serve("/after.unity3d");
  for (const char* path : {"/gone.unity3d", "/damaged.unity3d"}) {
    if (std::string(path) == "/gone.unity3d") server.Fail(std::string(kBase) + path, -1, 404);
    dl->TakeList({Entry{path, 1, 10}, Entry{"/after.unity3d", 1, 10}}, "test");
    Run();
    EXPECT_TRUE(dl->IsDownloadFailed()) << path;
    EXPECT_EQ(server.Hits(std::string(kBase) + path), 3) << path;
    EXPECT_FALSE(cache.IsCached(std::string(path).substr(1), 1));
    EXPECT_EQ(server.Hits(std::string(kBase) + "/after.unity3d"), 0);
  }
}

TEST(AssetBundleDownloader, ListPathsWithAnUnsafeSegmentAreSkipped) {
  testing_support::TestWorld w;
  auto* dl = w->CreateObject("Downloader")->AddComponent<game::AssetBundleDownloader>();
  for (const char* bad : {"/x/..", "/../a", "/a/.hidden", "", "/a//b", "/a\\b"})
    EXPECT_FALSE(game::AssetBundleDownloader::IsSafeListPath(bad)) << bad;
  EXPECT_TRUE(game::AssetBundleDownloader::IsSafeListPath("/prefabs/bullet/bullet000123.unity3d"));
  dl->TakeList({Entry{"/x/..", 1, 1}, Entry{"/../a", 1, 1}, Entry{"/ok.unity3d", 1, 1}}, "test");
  ASSERT_EQ(dl->AssetBundleList().size(), 1u);
  EXPECT_EQ(dl->AssetBundleList()[0].path, "/ok.unity3d");
  EXPECT_TRUE(dl->IsDownloadList());
}

TEST(AssetBundleDownloader, MissingBuiltInListIsTakenAsEmpty) {
  testing_support::TestWorld w;
  auto* dl = w->CreateObject("Downloader")->AddComponent<game::AssetBundleDownloader>();
  dl->ForceDownloadOK();
  EXPECT_TRUE(dl->IsDownloadList());
  EXPECT_TRUE(dl->AssetBundleList().empty());
}

// A built-in list that does not decipher or does not read as a list still
// ends the list step: logged, the list empty (the earlier one gone).
TEST(AssetBundleDownloader, BuiltInListThatDoesNotReadIsTakenAsEmpty) {
  struct Case {
    const char* name;
    bool enciphered;
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"plain text", false, "[{\"path\":\"/a.unity3d\",\"version\":1,\"size\":1}]", "does not decipher"},
      {"not a list", true, "{\"path\":\"/a.unity3d\"}", "taken as empty"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld w;
    const std::filesystem::path dir = w->resources().Root() / "AssetBundleData";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "asset_android")
        << (c.enciphered ? game::MasterAccess(*w).EncryptMaster(c.text) : std::string(c.text));
    auto* dl = w->CreateObject("Downloader")->AddComponent<game::AssetBundleDownloader>();
    dl->TakeList({Entry{"/old.unity3d", 1, 1}}, "test");
    dl->ForceDownloadOK();
    EXPECT_TRUE(dl->IsDownloadList());
    EXPECT_TRUE(dl->AssetBundleList().empty());
    EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, c.logged));
    EXPECT_TRUE(w.log.Contains(engine::LogLevel::Error, "AssetBundleData/asset_android"));
  }
}

TEST(AssetBundleDownloadView, ProgressTextAndGauge) {
  struct Case {
    std::int64_t now, max;
    const char* text;
    float fill;
  };
  const Case cases[] = {{0, 1048575, "0.00KB / 1024.00KB", 0.0f},
                        {0, 1048576, "0.00MB / 1.00MB", 0.0f},
                        {524288, 2097152, "0.50MB / 2.00MB", 0.25f},
                        {0, 0, "0.00KB / 0.00KB", 1.0f},
                        {128, 1024, "0.13KB / 1.00KB", 0.125f},  // a tie rounds away from zero
                        {3221225472, 4294967296, "3072.00MB / 4096.00MB", 0.75f}};
  testing_support::TestWorld w;
  engine::SceneObject* o = w->CreateObject("View");
  auto* gauge = o->AddComponent<engine::Image>();
  auto* text = o->AddComponent<engine::Text>();
  auto* view = o->AddComponent<game::AssetBundleDownloadView>();
  view->gauge = gauge;
  view->progress = text;
  for (const Case& c : cases) {
    view->SetProgress(c.now, c.max);
    EXPECT_EQ(text->text, c.text);
    EXPECT_FLOAT_EQ(gauge->fill_amount, c.fill) << c.text;
  }
}

TEST(VYRAssetBundleManager, TakesTheManifestEntryOfThePlatformBundle) {
  testing_support::TestWorld w;
  BundleServer server;
  w->settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true);
  w->settings().Set("url.resource", server.BaseUrl());
  server.Put(std::string(kBase) + "/android", MakeZip({{"AssetBundleManifest", "{\"bundles\":[]}"}}));
  auto* m = w->CreateObject("Manager")->AddComponent<game::VYRAssetBundleManager>();
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return !m->IsFetching(); }));
  ASSERT_TRUE(m->Manifest());
  EXPECT_EQ(*m->Manifest(), "{\"bundles\":[]}");
}

// The manager lives among the initial scene's services: it fetches the
// manifest once as the game starts, and keeps it through the scene switches.
TEST(VYRAssetBundleManager, InitialSceneFetchesTheManifestOnceForTheRun) {
  testing_support::GameWorld w;
  auto server = net_test::StartServer(*w);
  ASSERT_NE(server, nullptr);
  const std::string path = "AssetBundleResources/android/android";
  server->PutFile(path, MakeZip({{"AssetBundleManifest", "{\"bundles\":[\"a\"]}"}}));
  net_test::UseServer(*w, *server);
  w->LoadSceneAsync("Scene_Initialize");
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] {
    const auto* m = game::VYRAssetBundleManager::Instance(*w);
    return m != nullptr && !m->IsFetching();
  }));
  const auto* manager = game::VYRAssetBundleManager::Instance(*w);
  ASSERT_TRUE(manager->Manifest());
  EXPECT_EQ(*manager->Manifest(), "{\"bundles\":[\"a\"]}");
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return w->CurrentSceneName() == "Scene_Title"; }));
  EXPECT_EQ(game::VYRAssetBundleManager::Instance(*w), manager);
  int fetches = 0;
  for (const auto& r : server->Requests()) fetches += r.path == path ? 1 : 0;
  EXPECT_EQ(fetches, 1);
}

}  // namespace
