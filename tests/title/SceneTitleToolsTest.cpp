#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bundle/BundleCache.h"
#include "engine/core/Settings.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/title/TitleDialogs.h"
#include "tests/title/TitleTestWorld.h"

using title_test::Ids;
using title_test::kBundlePath;
using title_test::STATE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// The scene as it wakes: the version shown, the download view hidden. Its
// tool buttons: the social page and the manual open; the cache button asks first, "no" keeps the downloaded
// bundles and "yes" clears them.
TEST_F(SceneTitleTest, WakingShowsTheVersionAndTheToolButtonsWork) {
  server->PutFile(kBundlePath, bundle_test::MakeZip({{"a.txt", "bundle"}}));
  engine::BundleCache& cache = engine::BundleCache::Of(*W());
  auto stored = cache.LoadOrDownload(server->BaseUrl() + kBundlePath, 1);
  ASSERT_TRUE(Run([&] { return stored->IsDone(); }));
  stored.reset();
  ASSERT_TRUE(cache.IsCached("title_a.zip", 1));
  OpenTitle();
  EXPECT_EQ(title()->version_text.Get()->text, "Ver " + W()->settings().GetString("app_version"));
  EXPECT_FALSE(title()->asset_bundle_dl_view.Get()->activeSelf());
  auto click = [&](const char* name) {
    engine::SceneObject* o = W()->Find(std::string("Title/UI/") + name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_NE(o->GetComponent<engine::Button>(), nullptr) << name;
    o->GetComponent<engine::Button>()->Click();
  };
  click("ButtonTwitter");
  click("ButtonManual");
  EXPECT_EQ(Opened(), (std::vector<std::string>{W()->settings().GetString("url.social"),
                                                W()->settings().GetString("url.online_manual")}));
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    click("ButtonClearCache");
    game::Dialog_YesNo* ask = nullptr;
    ASSERT_TRUE(Run([&] { return (ask = Open<game::Dialog_YesNo>()) != nullptr; }));
    EXPECT_EQ(ask->title, "キャッシュクリア");
    EXPECT_EQ(ask->message, "アプリのダウンロードデータをすべて削除しますか？");
    EXPECT_EQ(ask->button_text_yes, "削除する");
    EXPECT_EQ(ask->button_text_no, "キャンセル");
    ask->OnButtonResult(yes);
    // The answer's step runs once the dialog has closed.
    ASSERT_TRUE(Run([&] {
      return game::DialogRoot::Instance(*W())->object().GetComponentInChildren<game::Dialog_YesNo>() ==
             nullptr;
    }));
    EXPECT_EQ(cache.IsCached("title_a.zip", 1), !yes);
  }
}

}  // namespace
