#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/net/NetTestSupport.h"

namespace {

using bundle_test::BundleServer;
using bundle_test::MakeZip;
using Entry = game::AssetBundleLoader::AssetData;

constexpr const char* kBulletPath = "/AssetBundleResources/android/own/prefabs/bullet/bullet000123.unity3d";

struct LoaderFixture : ::testing::Test {
  testing_support::TestWorld w;
  BundleServer server;
  game::AssetBundleLoader* loader = nullptr;
  LoaderFixture() {
    w->settings().Set(engine::HttpClient::kAllowLoopbackHttpSetting, true);
    w->settings().Set("url.resource", server.BaseUrl());
    loader = w->CreateObject("Loader")->AddComponent<game::AssetBundleLoader>();
    std::string bullet = MakeZip({{"Bullet000123.json", "{}"}});
    loader->SetList({Entry{"/own/prefabs/bullet/bullet000123.unity3d", 2, static_cast<int>(bullet.size())},
                     Entry{"/missing.unity3d", 1, 5}});
    server.Put(kBulletPath, std::move(bullet));
  }
  // Loads and records what the callback saw: -1 not called, 0 null, 1 a bundle.
  void Load(std::string_view path, std::string_view name, int& seen, const engine::Bundle** out = nullptr) {
    loader->Load(path, name, [&seen, out](const engine::Bundle* b) {
      seen = b != nullptr ? 1 : 0;
      if (out != nullptr) *out = b;
      if (b != nullptr) {
        EXPECT_TRUE(b->Contains("Bullet000123.json"));
      }
    });
  }
};

TEST_F(LoaderFixture, KeyIsLowerCasePathNameAndSuffixFoundAnywhereInAListPath) {
  const Entry* e = loader->FindEntry("Prefabs/Bullet/", "Bullet000123");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->version, 2);
  EXPECT_EQ(loader->FindEntry("Prefabs/Bullet/", "Bullet00012"), nullptr);
  EXPECT_EQ(game::AssetBundleLoader::JoinUrl("http://h/a/", "/b/c"), "http://h/a/b/c");
  EXPECT_EQ(game::AssetBundleLoader::JoinUrl("http://h/a", "b"), "http://h/a/b");
}

TEST_F(LoaderFixture, TwoLoadsInAFrameShareOneRequestAndALaterLoadOpensAnew) {
  int first = -1, second = -1;
  const engine::Bundle *a = nullptr, *b = nullptr;
  Load("Prefabs/Bullet/", "Bullet000123", first, &a);
  Load("Prefabs/Bullet/", "Bullet000123", second, &b);
  EXPECT_EQ(first, -1);  // never inside the call
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return first != -1 && second != -1; }));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(a, b);
  EXPECT_EQ(server.Hits(kBulletPath), 1);
  EXPECT_EQ(loader->CacheLoads(), 1);
  w->RunFrames(90);  // 1.5 s: the hold has ended
  int third = -1;
  Load("Prefabs/Bullet/", "Bullet000123", third);
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return third != -1; }));
  EXPECT_EQ(third, 1);
  EXPECT_EQ(loader->CacheLoads(), 2);
  EXPECT_EQ(server.Hits(kBulletPath), 1);  // served from the bundle cache
}

TEST_F(LoaderFixture, FailedLoadAnswersItsWaitersWithNothingAndDropsItsMark) {
  int first = -1, waiter = -1;
  Load("", "Missing", first);
  Load("", "Missing", waiter);
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return first != -1 && waiter != -1; }));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(waiter, 0);
  EXPECT_FALSE(loader->IsMarked(game::AssetBundleLoader::JoinUrl(
      game::AssetBundleLoader::JoinUrl(server.BaseUrl(), "AssetBundleResources/android"),
      "missing.unity3d")));
  int later = -1;
  Load("", "Missing", later);
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return later != -1; }));
  EXPECT_EQ(later, 0);
  EXPECT_EQ(server.Hits("/AssetBundleResources/android/missing.unity3d"), 2);
}

TEST_F(LoaderFixture, NameNoEntryHoldsAnswersNothingWithoutARequest) {
  int seen = -1;
  Load("sound/", "se_none", seen);
  w->RunFrames(2);
  EXPECT_EQ(seen, 0);
  loader->SetList({});
  int after_clear = -1;
  Load("Prefabs/Bullet/", "Bullet000123", after_clear);
  w->RunFrames(2);
  EXPECT_EQ(after_clear, 0);
  EXPECT_EQ(server.Total(), 0);
}

}  // namespace
