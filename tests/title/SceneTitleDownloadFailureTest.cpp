#include <gtest/gtest.h>

#include "engine/bundle/BundleCache.h"
#include "game/frame/dialogs/Dialog_OK.h"
#include "tests/title/TitleDialogs.h"
#include "tests/title/TitleTestWorld.h"

using Fault = tools::GameServer::Fault;
using title_test::kBundlePath;
using title_test::OneBundle;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// A bundle that fails every attempt: the notice, then the title takes taps
// again with the view hidden.
TEST_F(SceneTitleTest, FailingBundleEndsInControlableWithTheViewHidden) {
  SaveAccount(game::TutorialState::Finished);
  OneBundle(*server, 3000000);
  server->ScriptFault(kBundlePath, Fault::WithStatus(500, 10));
  OpenTitle();
  title()->OnButtonStart();
  game::Dialog_OK* confirm = nullptr;
  ASSERT_TRUE(Run([&] { return (confirm = Open<game::Dialog_OK>()) != nullptr; }));
  confirm->OnButtonOK();
  ASSERT_TRUE(TapNotice({100091, 100092, 100093}));
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
  EXPECT_FALSE(title()->asset_bundle_dl_view.Get()->activeSelf());
  EXPECT_FALSE(engine::BundleCache::Of(*W()).IsCached("title_a.zip", 1));
  EXPECT_EQ(Count("user/info"), 0);
}

}  // namespace
