#include <gtest/gtest.h>

#include <cstddef>

#include "engine/core/Settings.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "tests/title/TitleTestWorld.h"

using Fault = tools::GameServer::Fault;
using title_test::Ids;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// The asset list fails: after its retries the downloader's notice, after a
// maintenance answer that code's notice (whose return to the title changes
// nothing here); then the title's notice, and the built-in list is taken. (A
// version-up answer ends the flow instead: SceneTitleRestartTest.)
TEST_F(SceneTitleTest, AssetListFailureShowsBothNoticesAndTakesTheBuiltInList) {
  struct Case {
    const char* name;
    Fault fault;
    Ids first;
    int requests;
  };
  const Case cases[] = {{"500 x 4", Fault::WithStatus(500, 4), {100091, 100092, 100093}, 4},
                        {"maintenance", Fault::WithCode(2200), {22001, 22002, 22003}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SaveAccount(game::TutorialState::Finished);
    server->ScriptFault("asset/info", c.fault);
    OpenTitle();
    title()->OnButtonStart();
    ASSERT_TRUE(TapNotice(c.first));
    ASSERT_TRUE(TapNotice({100051, 100052, 100053}));
    game::AssetBundleDownloader* d = title()->asset_bundle_downloader.Get();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Run([&] { return d->IsDownloadList(); }));
    EXPECT_EQ(Count("asset/info"), c.requests);
    // The flow goes on (to the confirmation or the login).
    EXPECT_TRUE(Run([&] { return title()->State() != STATE::CONTROLABLE; }));
    const auto builtin = d->GetDefaultAssetBundleList(game::AssetBundleDownloader::kDefaultListName);
    ASSERT_EQ(d->AssetBundleList().size(), builtin.size());
    for (std::size_t i = 0; i < builtin.size(); ++i) EXPECT_EQ(d->AssetBundleList()[i].path, builtin[i].path);
  }
}

}  // namespace
