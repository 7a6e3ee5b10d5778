#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Settings.h"
#include "engine/ui/Graphic.h"
#include "game/frame/bundles/AssetBundleDownloadView.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/title/TitleDialogs.h"
#include "tests/title/TitleTestWorld.h"

using Fault = tools::GameServer::Fault;
using title_test::kOffline;
using title_test::kVersionUp;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

constexpr const char* kBundleA = "AssetBundleResources/android/title_a.zip";
constexpr const char* kBundleB = "AssetBundleResources/android/title_b.zip";

// Where the n-th request (from 1) of path stands in the server's log; -1 when there is none.
int NthRequest(const std::vector<tools::GameServer::LoggedRequest>& log, const std::string& path, int n) {
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i].path == path && --n == 0) return static_cast<int>(i);
  return -1;
}

// A bundle that fails its every attempt ends the first start; the second
// start fetches the version list, every table and the asset list again, in
// that order, offers only what is still missing, and its progress counts
// only what it stores: it never passes its total.
TEST_F(SceneTitleTest, SecondStartAfterAFailedDownloadFetchesAgainAndKeepsProgressWithinTotal) {
  SaveAccount(game::TutorialState::Finished);
  // A bundle is listed with its own size: any other size is damaged.
  const std::string zip_a = bundle_test::MakeZip({{"a.txt", "bundle a"}});
  const std::string zip_b = bundle_test::MakeZip({{"b.txt", "bundle b"}});
  const std::int64_t kSizeA = static_cast<std::int64_t>(zip_a.size());
  const std::int64_t kSizeB = static_cast<std::int64_t>(zip_b.size());
  server->SetAssetList(nlohmann::json::array({{{"path", "title_a.zip"}, {"version", 1}, {"size", kSizeA}},
                                              {{"path", "title_b.zip"}, {"version", 1}, {"size", kSizeB}}}));
  server->PutFile(kBundleA, zip_a);
  server->PutFile(kBundleB, zip_b);
  server->ScriptFault(kBundleB, Fault::WithStatus(500, game::AssetBundleDownloader::kAttempts));
  OpenTitle();
  title()->OnButtonStart();
  game::Dialog_OK* confirm = nullptr;
  ASSERT_TRUE(Run([&] { return (confirm = Open<game::Dialog_OK>()) != nullptr; }));
  EXPECT_EQ(title()->TotalSize(), kSizeA + kSizeB);
  confirm->OnButtonOK();
  ASSERT_TRUE(TapNotice({100091, 100092, 100093}));
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
  engine::BundleCache& cache = engine::BundleCache::Of(*W());
  ASSERT_TRUE(cache.IsCached("title_a.zip", 1));
  ASSERT_FALSE(cache.IsCached("title_b.zip", 1));

  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return (confirm = Open<game::Dialog_OK>()) != nullptr; }));
  EXPECT_EQ(title()->TotalSize(), kSizeB);
  // Everything of the second start came after the first start's last request.
  const auto log = server->Requests();
  const int list_again = NthRequest(log, "resource/master/list.json", 2);
  const int assets_again = NthRequest(log, "asset/info", 2);
  ASSERT_GE(list_again, 0);
  ASSERT_GE(assets_again, 0);
  int tables = 0;
  for (const auto& r : log)
    if (r.path.rfind("resource/master/Mst", 0) == 0) {
      const int again = NthRequest(log, r.path, 2);
      ASSERT_GE(again, 0) << r.path << " is not fetched again";
      EXPECT_GT(again, list_again) << r.path;
      EXPECT_LT(again, assets_again) << r.path;
      ++tables;
    }
  EXPECT_EQ(tables, 2 * 43);
  confirm->OnButtonOK();
  const game::AssetBundleDownloader* d = title()->asset_bundle_downloader.Get();
  const engine::Image* gauge = title()->asset_bundle_download_view.Get()->gauge.Get();
  ASSERT_NE(gauge, nullptr);
  std::int64_t most = 0;
  float fullest = 0;
  ASSERT_TRUE(Run([&] {
    if (title()->State() == STATE::DOWNLOAD_DATA) most = std::max(most, d->GetDLCompSize());
    fullest = std::max(fullest, gauge->fill_amount);
    return title()->State() == STATE::DECIDE_WAIT;
  }));
  EXPECT_EQ(most, kSizeB);
  EXPECT_FLOAT_EQ(fullest, 1.0f);
  EXPECT_EQ(d->CompleteList(), std::vector<std::string>{"title_b.zip"});
  EXPECT_TRUE(cache.IsCached("title_b.zip", 1));
  EXPECT_EQ(Count(kBundleA), 1);
  EXPECT_EQ(Count("user/info"), 1);
}

// A version-up answer to the asset list ends as one at the check does: its
// notice, the store page, and the title takes taps again; no built-in list,
// no download, no login. The next tap starts the flow again.
TEST_F(SceneTitleTest, AssetListVersionUpOpensTheStoreAndTakesTapsAgain) {
  SaveAccount(game::TutorialState::Finished);
  server->ScriptFault("asset/info", Fault::WithCode(2201));
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(TapNotice(kVersionUp));
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
  W()->RunFrames(30);
  EXPECT_EQ(Open<game::Dialog_OK>(), nullptr) << "no further notice";
  EXPECT_EQ(title()->State(), STATE::CONTROLABLE);
  EXPECT_EQ(Opened(), std::vector<std::string>{W()->settings().GetString("url.store")});
  EXPECT_FALSE(title()->asset_bundle_downloader.Get()->IsDownloadList());
  EXPECT_EQ(Count("user/info"), 0);
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return Count("standard/check") == 2; }));
}

// A finished player whose bundles are not cached, with the server out of
// reach: the check's and the version list's notices, then one download
// notice instead of a confirmation of a download that cannot work, and the
// title takes taps again; nothing is requested from the content server.
TEST_F(SceneTitleTest, OfflineFinishedPlayerWithoutBundlesIsToldOnceAndTakesTapsAgain) {
  SaveAccount(game::TutorialState::Finished);
  server->ScriptFault("standard/check", Fault::WithStatus(500, 4));
  server->ScriptFault("resource/master/list.json", Fault::WithStatus(404));
  OpenTitle();
  bool confirmed = false;
  title()->OnButtonStart();
  ASSERT_TRUE(TapNotice(kOffline));
  ASSERT_TRUE(TapNotice({100041, 100042, 100043}));
  game::AssetBundleDownloader* d = title()->asset_bundle_downloader.Get();
  ASSERT_TRUE(Run([&] { return d->IsDownloadList(); }));
  ASSERT_TRUE(d->IsNeedDownload()) << "the built-in list names bundles the fresh cache lacks";
  ASSERT_TRUE(TapNotice({100091, 100092, 100093}));
  ASSERT_TRUE(Run([&] {
    confirmed = confirmed || title()->State() == STATE::DOWNLOAD_DATA_CONFIRM;
    return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning();
  }));
  W()->RunFrames(30);
  EXPECT_EQ(Open<game::Dialog_OK>(), nullptr);
  EXPECT_FALSE(confirmed);
  EXPECT_FALSE(title()->asset_bundle_dl_view.Get()->activeSelf());
  for (const auto& r : server->Requests())
    EXPECT_EQ(r.path.rfind("AssetBundleResources/", 0), std::string::npos) << r.path;
  EXPECT_EQ(Count("asset/info"), 0);
  EXPECT_EQ(Count("user/info"), 0);
}

// The notices of a failed sign-up go to a player who has no account yet and
// so cannot play offline: they do not say so.
TEST_F(SceneTitleTest, SignUpFailureNoticesPromiseNoOfflinePlay) {
  for (const int id : {100072, 100112}) {
    const std::string text = game::CommonMessage::Get(*W(), id);
    EXPECT_FALSE(text.empty()) << id;
    EXPECT_EQ(text.find("offline"), std::string::npos) << id << ": " << text;
  }
}

}  // namespace
