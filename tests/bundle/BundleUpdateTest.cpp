#include <gtest/gtest.h>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Settings.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"

namespace {

using bundle_test::MakeZip;
using Entry = game::AssetBundleDownloader::AssetData;
using Fault = tools::GameServer::Fault;
using FaultKind = tools::GameServer::FaultKind;

constexpr const char* kPath = "AssetBundleResources/android/u.zip";

// A bundle cached in version 1 whose list moves to version 2: the update
// under every kind of failure, then one that works.
struct BundleUpdate : ::testing::Test {
  testing_support::TestWorld w;
  std::unique_ptr<tools::GameServer> server = net_test::StartServer(*w);
  engine::BundleCache& cache = engine::BundleCache::Of(*w);
  game::AssetBundleDownloader* dl = nullptr;
  const std::string v1 = MakeZip({{"a.json", "{\"v\":1}"}});
  const std::string v2 = MakeZip({{"a.json", "{\"v\":2}"}, {"b.json", "{}"}});

  BundleUpdate() {
    net_test::UseServer(*w, *server);
    // A stall fails within a second.
    w->settings().Set("bundle.low_speed_seconds", 1);
    w->settings().Set("bundle.total_timeout", 2);
    w->CreateObject("Loader")->AddComponent<game::AssetBundleLoader>();
    dl = w->CreateObject("Downloader")->AddComponent<game::AssetBundleDownloader>();
  }
  void Download(const std::string& bytes, int version) {
    server->PutFile(kPath, bytes);
    dl->TakeList({Entry{"/u.zip", version, static_cast<int>(bytes.size())}}, "test");
    dl->DLAssetBundle();
    ASSERT_TRUE(net_test::RunUntilNet(
        *w, [&] { return dl->IsDownloadComplete(); }, 30));
  }
  // The text of a.json in the cached version, loaded from the cache alone.
  std::string CachedText(std::uint32_t version) {
    if (!cache.IsCached("u.zip", version)) return "not cached";
    auto r = cache.LoadOrDownload(server->BaseUrl() + kPath, version);
    if (!r->IsDone() || !r->FromCache() || r->Get() == nullptr) return "not loadable";
    return r->Get()->Read("a.json").value_or("unreadable");
  }
};

TEST_F(BundleUpdate, AFailedUpdateKeepsTheOldVersionLoadable) {
  Download(v1, 1);
  ASSERT_FALSE(dl->IsDownloadFailed());
  ASSERT_EQ(CachedText(1), "{\"v\":1}");
  struct Case {
    const char* name;
    Fault fault;
  };
  const Case cases[] = {
      {"500", Fault::WithStatus(500, tools::GameServer::kAlways)},
      {"closed connection", Fault::Of(FaultKind::DropBeforeAnswer, tools::GameServer::kAlways)},
      {"cut after the status line", Fault::Of(FaultKind::DropAfterStatusLine, tools::GameServer::kAlways)},
      {"half body", Fault::Of(FaultKind::Damaged, tools::GameServer::kAlways)},
      {"stall", Fault::Delayed(2.5, tools::GameServer::kAlways)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->ScriptFault(kPath, c.fault);
    Download(v2, 2);
    EXPECT_TRUE(dl->IsDownloadFailed());
    EXPECT_FALSE(cache.IsCached("u.zip", 2));
    EXPECT_EQ(CachedText(1), "{\"v\":1}");
    server->ClearFaults(kPath);
  }
  // The update that works replaces the old version only once it is stored.
  Download(v2, 2);
  EXPECT_FALSE(dl->IsDownloadFailed());
  EXPECT_EQ(CachedText(2), "{\"v\":2}");
  EXPECT_FALSE(cache.IsCached("u.zip", 1));
}

}  // namespace
