#include <gtest/gtest.h>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Settings.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"

namespace {

using bundle_test::BundleServer;
using bundle_test::MakeZip;

struct BundleCacheFixture : ::testing::Test {
  testing_support::TestWorld w;
  BundleServer server;
  engine::BundleCache& cache = engine::BundleCache::Of(*w);
  BundleCacheFixture() { w->settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true); }
  std::shared_ptr<engine::BundleRequest> Fetch(const std::string& path, std::uint32_t version) {
    auto r = cache.LoadOrDownload(server.BaseUrl() + path, version, {{"X-Rorazidev", "1.0.0"}});
    EXPECT_TRUE(net_test::RunUntilNet(*w, [&] { return r->IsDone(); }));
    return r;
  }
};

TEST(Bundle, ReadsEntriesInMemoryAndKeepsThemAfterClosing) {
  auto bundle =
      engine::Bundle::Open(MakeZip({{"prefabs/a.json", "{\"x\":1}"}, {"sound/b.wav", "RIFF"}}), "a");
  ASSERT_NE(bundle, nullptr);
  EXPECT_TRUE(bundle->Contains("sound/b.wav"));
  auto text = bundle->Read("prefabs/a.json");
  std::string error;
  EXPECT_FALSE(bundle->Read("missing", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  bundle.reset();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "{\"x\":1}");
}

TEST(Bundle, DamagedBytesOpenNothing) {
  std::string zip = MakeZip({{"a", std::string(200, 'x')}});
  for (std::string bytes : {std::string(), std::string("not a zip"), zip.substr(0, zip.size() / 2)}) {
    std::string error;
    EXPECT_EQ(engine::Bundle::Open(bytes, "b", &error), nullptr);
    EXPECT_NE(error.find("'b'"), std::string::npos);
  }
}

TEST_F(BundleCacheFixture, DownloadsOnceStoresTheVersionAndServesLaterLoadsFromTheFile) {
  server.Put("/dir/a.unity3d", MakeZip({{"x", "1"}}));
  auto r = Fetch("dir/a.unity3d", 4);
  ASSERT_TRUE(r->Error().empty()) << r->Error();
  ASSERT_NE(r->Get(), nullptr);
  EXPECT_EQ(server.Header("/dir/a.unity3d"), "1.0.0");
  EXPECT_TRUE(cache.IsCached("a.unity3d", 4));
  EXPECT_FALSE(cache.IsCached("a.unity3d", 3));
  auto again = cache.LoadOrDownload(server.BaseUrl() + "dir/a.unity3d", 4);
  EXPECT_TRUE(again->IsDone());
  EXPECT_TRUE(again->FromCache());
  EXPECT_EQ(server.Hits("/dir/a.unity3d"), 1);
  EXPECT_TRUE(cache.Clear("a.unity3d"));
  EXPECT_FALSE(cache.IsCached("a.unity3d", 4));
  Fetch("dir/a.unity3d", 5);
  EXPECT_TRUE(cache.ClearAll());
  EXPECT_FALSE(cache.IsCached("a.unity3d", 5));
}

TEST_F(BundleCacheFixture, ErrorAnswersAndDamagedArchivesAreNotStored) {
  server.Put("/bad.zip", "not a zip");
  auto damaged = Fetch("bad.zip", 1);
  EXPECT_FALSE(damaged->Error().empty());
  EXPECT_EQ(damaged->Get(), nullptr);
  EXPECT_FALSE(cache.IsCached("bad.zip", 1));
  auto missing = Fetch("none.zip", 1);
  EXPECT_NE(missing->Error().find("404"), std::string::npos);
  EXPECT_FALSE(cache.IsCached("none.zip", 1));
}

TEST_F(BundleCacheFixture, UnsafeNamesNeverTouchTheCache) {
  for (const char* path : {"x/..", "x/.hidden"}) {
    auto r = cache.LoadOrDownload(server.BaseUrl() + path, 1);
    EXPECT_TRUE(r->IsDone());
    EXPECT_FALSE(r->Error().empty());
  }
  EXPECT_FALSE(cache.Clear(".."));
  EXPECT_EQ(server.Total(), 0);
}

TEST_F(BundleCacheFixture, DamagedCachedFileIsRemovedAndFetchedAnew) {
  server.Put("/c.zip", MakeZip({{"x", "1"}}));
  Fetch("c.zip", 2);
  ASSERT_TRUE(cache.IsCached("c.zip", 2));
  ASSERT_TRUE(w->files().WriteAtomic(w->files().CacheDir() / "bundles" / "c.zip" / "2.zip", "junk").ok);
  auto r = Fetch("c.zip", 2);
  EXPECT_FALSE(r->FromCache());
  EXPECT_NE(r->Get(), nullptr);
  EXPECT_EQ(server.Hits("/c.zip"), 2);
}

}  // namespace
