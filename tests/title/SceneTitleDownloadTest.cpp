#include <gtest/gtest.h>

#include <string>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Settings.h"
#include "engine/ui/Graphic.h"
#include "game/frame/bundles/AssetBundleDownloadView.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/support/game/ZipCraft.h"
#include "tests/title/TitleDialogs.h"
#include "tests/title/TitleTestWorld.h"

using title_test::kBundlePath;
using title_test::OneBundle;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// The confirmation names the size in MB as the dialog shows it; OK downloads
// with the progress shown, stores the bundle and goes on to the login.
TEST_F(SceneTitleTest, ConfirmedBundleDownloadShowsSizeProgressAndStoresTheBundle) {
  struct Case {
    int size;
    const char* shown;
  };
  for (const Case c : {Case{3000000, "2"}, Case{1048575, "0"}}) {
    SCOPED_TRACE(c.size);
    Fresh();
    SaveAccount(game::TutorialState::Finished);
    OneBundle(*server, c.size);
    server->PutFile(kBundlePath, zip_craft::ArchiveOfSize(c.size));
    OpenTitle();
    title()->OnButtonStart();
    game::Dialog_OK* confirm = nullptr;
    ASSERT_TRUE(Run([&] { return (confirm = Open<game::Dialog_OK>()) != nullptr; }));
    EXPECT_EQ(title()->State(), STATE::DOWNLOAD_DATA_CONFIRM);
    EXPECT_EQ(title()->TotalSize(), c.size);
    std::string expected = game::CommonMessage::Get(*W(), 100062);
    const std::size_t at = expected.find("[[value]]");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 9, c.shown);
    EXPECT_EQ(confirm->message, expected);
    confirm->OnButtonOK();
    ASSERT_TRUE(Run([&] { return title()->State() == STATE::DOWNLOAD_DATA; }));
    title()->ConfirmOK();  // taken only in DOWNLOAD_DATA_CONFIRM
    ASSERT_NE(title()->asset_bundle_dl_view.Get(), nullptr);
    EXPECT_TRUE(title()->asset_bundle_dl_view.Get()->activeSelf());
    game::AssetBundleDownloadView* view = title()->asset_bundle_download_view.Get();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->progress.Get(), nullptr);
    EXPECT_EQ(view->progress.Get()->text, game::AssetBundleDownloadView::ProgressText(0, c.size));
    const engine::Image* gauge = view->gauge.Get();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->type, engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(gauge->fill_amount, 0.0f);
    // The login follows one second after the last bundle.
    const game::AssetBundleDownloader* downloader = title()->asset_bundle_downloader.Get();
    ASSERT_TRUE(Run([&] { return downloader->IsDownloadComplete(); }));
    const double done_at = W()->time().time;
    ASSERT_TRUE(Run([&] { return title()->State() != STATE::DOWNLOAD_DATA; }));
    EXPECT_GE(W()->time().time - done_at, 1.0 - 1e-9);
    ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
    EXPECT_EQ(view->progress.Get()->text, game::AssetBundleDownloadView::ProgressText(c.size, c.size));
    EXPECT_FLOAT_EQ(gauge->fill_amount, 1.0f);
    EXPECT_FALSE(title()->asset_bundle_dl_view.Get()->activeSelf());
    EXPECT_TRUE(engine::BundleCache::Of(*W()).IsCached("title_a.zip", 1));
    EXPECT_EQ(Count(kBundlePath), 1);
    EXPECT_EQ(Count("user/info"), 1);
  }
}

TEST(DownloadProgress, ShowsKilobytesUnderOneMegabyteAndMegabytesFromIt) {
  EXPECT_EQ(game::AssetBundleDownloadView::ProgressText(0, 1048575), "0.00KB / 1024.00KB");
  EXPECT_EQ(game::AssetBundleDownloadView::ProgressText(1048576, 3000000), "1.00MB / 2.86MB");
}

}  // namespace
