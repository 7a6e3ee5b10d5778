#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/frame/Fader.h"
#include "game/frame/bundles/AssetBundleDownloadView.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/dialogs/CommonMessage.h"
#include "game/frame/dialogs/DialogRoot.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "game/frame/dialogs/RewardDialog.h"
#include "game/tutorial/Scene_TutorialTalk.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/game/SignedUpAccount.h"
#include "tests/tutorial/TutorialTestWorld.h"

namespace {

using game::Scene_TutorialTalk;
using State = game::Scene_TutorialTalk::State;
using Scene = game::SceneControl::SCENE;

// The talk scene entered at the talk step, with taps given as a player
// gives them: the balloon's pages, the reward windows, the notices and the
// confirmation.
struct TalkRig : tutorial_test::TutorialWorld {
  Scene_TutorialTalk* talk() { return Find<Scene_TutorialTalk>("TutorialTalk"); }
  template <class D>
  D* Open() {
    game::DialogRoot* root = game::DialogRoot::Instance(*world);
    if (root == nullptr) return nullptr;
    std::vector<D*> found;
    root->object().GetComponentsInChildren<D>(found, false);
    return found.empty() ? nullptr : found.front();
  }
  // One frame; a shown page, reward window or notice (but not the
  // confirmation, which the test answers) is tapped.
  void Step(bool tap_notices) {
    if (engine::SceneObject* balloon = world->Find("TalkLayer/EventTalkController/Baloon"))
      for (engine::SceneObject* c : balloon->children())
        if (engine::SceneObject* area = c->Find("TapArea");
            area && area->activeInHierarchy() && frames % 20 == 0)
          return Tap(*area);
    if (auto* r = Open<game::RewardDialog>(); r && frames % 40 == 0)
      return Tap(*r->object().Find("Panel/ButtonOK"));
    if (auto* d = Open<game::Dialog_OK>(); d && tap_notices && frames % 40 == 0)
      return Tap(*d->object().Find("Panel/ButtonOK"));
    Frame();
    if (engine::HttpClient::Of(*world).ActiveCount() > 0) engine::HttpClient::Of(*world).Wait(5);
  }
  bool Walk(const std::function<bool()>& pred, int max_frames, bool tap_notices = true) {
    for (int i = 0; i < max_frames; ++i) {
      if (pred()) return true;
      Step(tap_notices);
    }
    return pred();
  }
};

// Offline: the talk plays, the tutorial is finished, the version list's
// notice 100041 is shown, the built-in tables and asset list stay, and the
// confirmation asks for the listed bundles missing from the cache; before
// it ConfirmOK does nothing.
TEST(SceneTutorialTalk, OfflineItPlaysTheTalkAndAsksForTheMissingBundles) {
  TalkRig w;
  w.save().userData.tutorialState = game::TutorialState::TalkTowerAndZazir;
  w->State<game::GlobalData>().IsOffline = true;
  ASSERT_TRUE(w.Enter(Scene::TUTORIAL_TALK));
  Scene_TutorialTalk* talk = w.talk();
  ASSERT_NE(talk, nullptr);
  ASSERT_TRUE(w.Walk([&] { return talk->CurrentState() == State::Talk; }, 60));
  talk->ConfirmOK();  // outside the confirmation
  EXPECT_EQ(talk->CurrentState(), State::Talk);
  game::Dialog_OK* notice = nullptr;
  ASSERT_TRUE(w.Walk([&] { return (notice = w.Open<game::Dialog_OK>()) != nullptr; }, 60 * 120, false));
  EXPECT_EQ(notice->title, game::CommonMessage::Get(*w, 100041));
  EXPECT_EQ(w.save().userData.tutorialState, game::TutorialState::Finished) << "before any download";
  EXPECT_EQ(talk->CurrentState(), State::MasterDL);
  ASSERT_TRUE(w.Walk([&] { return talk->CurrentState() == State::DownloadConfirm; }, 600));
  const auto* list = talk->_AssetBundleDownloader.Get();
  EXPECT_EQ(talk->TotalSize(), list->GetTotalSize());
  EXPECT_GT(talk->TotalSize(), 0);
  game::Dialog_OK* confirm = nullptr;
  ASSERT_TRUE(w.Walk([&] { return (confirm = w.Open<game::Dialog_OK>()) != nullptr; }, 60, false));
  EXPECT_NE(confirm->message.find(std::to_string(talk->TotalSize() / 1048576)), std::string::npos)
      << confirm->message;
  EXPECT_FALSE(talk->_AssetBundleDLView.Get()->activeSelf()) << "the gauge waits for the OK";
}

// With every listed bundle cached, no confirmation opens: the shutter
// closes right after the list and the home menu follows.
TEST(SceneTutorialTalk, WithNothingToDownloadItGoesHomeAfterTheList) {
  TalkRig w;
  testing_support::BundleFixture bundles(*w);
  w.save().userData.tutorialState = game::TutorialState::TalkTowerAndZazir;
  w->State<game::GlobalData>().IsOffline = true;
  ASSERT_TRUE(w.Enter(Scene::TUTORIAL_TALK));
  Scene_TutorialTalk* talk = w.talk();
  ASSERT_TRUE(w.Walk([&] { return talk->CurrentState() == State::AssetBundleList; }, 60 * 120));
  bool confirmed = false;
  ASSERT_TRUE(w.Walk(
      [&] {
        confirmed = confirmed || talk->CurrentState() == State::DownloadConfirm;
        return game::SceneControl::nowScene(*w) == Scene::HOMEMENU;
      },
      120));
  EXPECT_FALSE(confirmed);
  EXPECT_EQ(game::Fader::Mode(*w), game::Fader::MODE::FADEOUT_COMPLETE);
}

// Against the loopback server: the finished step and "tutorial_complete"
// come before the first download request; the version list, every table
// and the asset list are fetched; after the OK the gauge starts at 0 of the
// total, the bundles are stored, and 1 s after them the home menu follows.
TEST(SceneTutorialTalk, OnlineItDownloadsTheTablesAndTheConfirmedBundles) {
  TalkRig w;
  tools::GameServer::Config config;
  config.resource_dir = TEST_RESOURCE_DIR;
  config.server_tree = TEST_SERVER_TREE_DIR;
  config.key_phrase = w->settings().GetString("master.key_phrase");
  config.iv_phrase = w->settings().GetString("master.iv_phrase");
  tools::GameServer server(config);
  ASSERT_TRUE(server.Start(0));
  net_test::UseServer(*w, server);
  w->settings().Set("net.api_timeout", 5.0);
  w->settings().Set("net.download_connect_timeout", 5.0);
  w->settings().Set("net.download_timeout", 10.0);
  ASSERT_TRUE(testing_support::SignUpOnServer(*w));
  w.save().userData.tutorialState = game::TutorialState::TalkTowerAndZazir;
  ASSERT_TRUE(w.Enter(Scene::TUTORIAL_TALK));
  Scene_TutorialTalk* talk = w.talk();
  auto first_download = [&] {
    for (const auto& r : server.Requests())
      if (r.path.rfind("resource/", 0) == 0 || r.path == "asset/info") return true;
    return false;
  };
  ASSERT_TRUE(w.Walk(first_download, 60 * 120));
  EXPECT_EQ(w.save().userData.tutorialState, game::TutorialState::Finished);
  EXPECT_TRUE(w.world.log.Contains(engine::LogLevel::Info, "tutorial_complete"));
  ASSERT_TRUE(w.Walk([&] { return talk->CurrentState() == State::DownloadConfirm; }, 60 * 60));
  int tables = 0, lists = 0, asset_info = 0;
  for (const auto& r : server.Requests()) {
    tables += r.path.rfind("resource/master/Mst", 0) == 0;
    lists += r.path == "resource/master/list.json";
    asset_info += r.path == "asset/info";
  }
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(tables, 43);
  EXPECT_EQ(asset_info, 1);
  game::Dialog_OK* confirm = nullptr;
  ASSERT_TRUE(w.Walk([&] { return (confirm = w.Open<game::Dialog_OK>()) != nullptr; }, 60, false));
  EXPECT_NE(confirm->message.find(std::to_string(talk->TotalSize() / 1048576) + " MB"), std::string::npos)
      << confirm->message;
  w.Frames(40);  // the window's opening
  w.Tap(*confirm->object().Find("Panel/ButtonOK"));
  // The confirmation reports its OK once it has closed.
  ASSERT_TRUE(w.Walk([&] { return talk->CurrentState() == State::AssetBundleDL; }, 60, false));
  EXPECT_TRUE(talk->_AssetBundleDLView.Get()->activeSelf());
  EXPECT_EQ(talk->_AssetBundleDownloadView.Get()->progress.Get()->text,
            game::AssetBundleDownloadView::ProgressText(0, talk->TotalSize()));
  ASSERT_TRUE(w.Walk([&] { return talk->CurrentState() == State::DownloadFinish; }, 60 * 120));
  EXPECT_FALSE(talk->_AssetBundleDLView.Get()->activeSelf());
  EXPECT_FALSE(talk->_AssetBundleDownloader.Get()->IsNeedDownload()) << "stored";
  ASSERT_TRUE(w.Walk([&] { return game::SceneControl::nowScene(*w) == Scene::HOMEMENU; }, 60));
  for (const auto& e : w.world.log.Entries())
    if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.line;
}

}  // namespace
