#include <gtest/gtest.h>

#include "engine/resource/Resources.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterAccess.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/bundles/AssetBundleLoader.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/game/SignedUpAccount.h"

namespace {

using tools::GameServer;

struct AssetListFetch : ::testing::Test {
  testing_support::GameWorld w;
  std::unique_ptr<GameServer> server;
  game::AssetBundleDownloader* dl = nullptr;
  game::AssetBundleLoader* loader = nullptr;
  void SetUp() override {
    game::MasterAccess(*w).LoadBuiltInTables();
    auto host = w->resources().LoadTemplate("System/Dialogs");
    ASSERT_TRUE(host);
    w->Instantiate(*host);
    server = net_test::StartServer(*w);
    ASSERT_NE(server, nullptr);
    net_test::UseServer(*w, *server);
    loader = w->CreateObject("Loader")->AddComponent<game::AssetBundleLoader>();
    dl = w->CreateObject("Downloader")->AddComponent<game::AssetBundleDownloader>();
  }
  int InfoPosts() {
    int n = 0;
    for (const auto& r : server->Requests())
      if (r.path.find("asset/info") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(AssetListFetch, ServersListReachesTheLoaderWithUnsafeEntriesSkipped) {
  server->SetAssetList(nlohmann::json::array({{{"path", "/a/one.unity3d"}, {"version", 1}, {"size", 5}},
                                              {{"path", "/../x"}, {"version", 1}, {"size", 5}}}));
  ASSERT_TRUE(testing_support::SignUpOnServer(*w));
  dl->DLList(nullptr);
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] { return dl->IsDownloadList(); }));
  ASSERT_EQ(loader->List().size(), 1u);
  EXPECT_EQ(loader->List()[0].path, "/a/one.unity3d");
}

TEST_F(AssetListFetch, AlwaysFailingListAsksFourTimesThenTheDialogCallsBack) {
  server->ScriptFault("asset/info", GameServer::Fault::WithStatus(500, 100));
  int called = 0;
  dl->DLList([&] { ++called; });
  game::Dialog_OK* dialog = nullptr;
  ASSERT_TRUE(net_test::RunUntilNet(*w, [&] {
    dialog = game::DialogRoot::Instance(*w)->object().GetComponentInChildren<game::Dialog_OK>();
    return dialog != nullptr && dialog->State() == game::DialogBase::STATE::WAIT;
  }));
  EXPECT_EQ(InfoPosts(), 4);
  EXPECT_FALSE(dl->IsDownloadList());
  EXPECT_EQ(called, 0);
  dialog->OnButtonOK();
  ASSERT_TRUE(w->RunUntil([&] { return called > 0; }, 120));
  EXPECT_EQ(called, 1);
}

}  // namespace
