#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Settings.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/net/ApiRequests.h"
#include "game/net/URLAccess.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/game/SignedUpAccount.h"
#include "tools/game_server/lib/GameServer.h"

namespace {

using testing_support::BundleFixture;
using tools::GameServer;

constexpr const char* kMap = "/prefabs/battlemap/battlemap00010501.unity3d";

struct ServedTree : ::testing::Test {
  testing_support::GameWorld w;
  BundleFixture bundles{*w, BundleFixture::Mode::Serve};
  GameServer& server() { return *bundles.Server(); }
  std::string Address(const std::string& path) {
    return game::AssetBundleLoader::JoinUrl(game::URLAccess::AssetBundleURL(*w), path);
  }
  // One load through the bundle cache: the error text, empty when it opened.
  std::string LoadOnce(const std::string& path, int version = 1) {
    auto req = engine::BundleCache::Of(*w).LoadOrDownload(Address(path), version);
    EXPECT_TRUE(net_test::RunUntilNet(
        *w, [&] { return req->IsDone(); }, 10))
        << path;
    return req->Get() != nullptr ? std::string() : req->Error().empty() ? "no bundle" : req->Error();
  }
  int Gets(const std::string& path) {
    int n = 0;
    for (const auto& r : server().Requests())
      if (r.method == "GET" && "/" + r.path == "/AssetBundleResources/android" + path) ++n;
    return n;
  }
};

TEST_F(ServedTree, AssetInfoAnswersTheBuiltListAndTheLoaderOpensAServedBundle) {
  game::MasterAccess(*w).LoadBuiltInTables();
  ASSERT_TRUE(testing_support::SignUpOnServer(*w));
  auto* loader = w->CreateObject("Loader")->AddComponent<game::AssetBundleLoader>();
  auto* dl = w->CreateObject("Downloader")->AddComponent<game::AssetBundleDownloader>();
  dl->DLList(nullptr);
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return dl->IsDownloadList(); }));
  ASSERT_EQ(loader->List().size(), bundles.List().size());
  EXPECT_TRUE(dl->IsNeedDownload());

  bool got = false;
  loader->Load("Prefabs/BattleMap/", "BattleMap00010501", [&](const engine::Bundle* b) {
    got = b != nullptr && b->Read("BattleMap00010501.json").has_value();
  });
  ASSERT_TRUE(net_test::RunUntilNet(
      *w, [&] { return got; }, 10));
  EXPECT_EQ(Gets(kMap), 1);
}

TEST_F(ServedTree, ManifestBundleIsServedUnderTheAssetBase) {
  auto req = engine::BundleCache::Of(*w).LoadOrDownload(Address("android"), 1);
  ASSERT_TRUE(net_test::RunUntilNet(
      *w, [&] { return req->IsDone(); }, 10));
  ASSERT_NE(req->Get(), nullptr) << req->Error();
  EXPECT_TRUE(req->Get()->Contains("AssetBundleManifest"));
}

TEST_F(ServedTree, ScriptedFaultsOfABundlePath) {
  const std::string path = std::string("AssetBundleResources/android") + kMap;
  struct Case {
    const char* what;
    GameServer::Fault fault;
    std::vector<bool> opens;  // per successive load (each a fresh version, so never from the cache)
  };
  const Case cases[] = {
      {"404 twice then served", GameServer::Fault::WithStatus(404, 2), {false, false, true}},
      {"always 404", GameServer::Fault::WithStatus(404, GameServer::kAlways), {false, false, false}},
      {"a damaged zip", GameServer::Fault::Of(GameServer::FaultKind::Damaged), {false, true}},
      {"a stall past the low-speed limit", GameServer::Fault::Delayed(3), {false}},
  };
  bundles.UseShortTimeouts();  // the stall limit is one of the cases
  int version = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server().ScriptFault(path, c.fault);
    for (std::size_t i = 0; i < c.opens.size(); ++i)
      EXPECT_EQ(LoadOnce(kMap, ++version).empty(), c.opens[i]) << "load " << i;
    server().ClearFaults(path);
  }
}

}  // namespace
