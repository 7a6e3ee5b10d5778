#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/bundle/BundleCache.h"
#include "engine/codec/UriEscape.h"
#include "engine/core/Settings.h"
#include "engine/platform/Attribution.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/data/LocalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/SceneControl.h"
#include "game/frame/bundles/AssetBundleDownloadView.h"
#include "game/frame/bundles/AssetBundleDownloader.h"
#include "game/frame/dialogs/Dialog_YesNo.h"
#include "game/net/ConnectionView.h"
#include "tests/bundle/BundleTestSupport.h"
#include "tests/support/BundleFixture.h"
#include "tests/title/TitleTestWorld.h"

using Fault = tools::GameServer::Fault;
using title_test::Ids;
using title_test::STATE;
using Scene = game::SceneControl::SCENE;

namespace {

using SceneTitleTest = title_test::TitleTest;

constexpr Ids kVersionUp{22011, 22012, 22013};
constexpr Ids kOffline{100031, 100032, 100033};

// A new player signs up: window, account, saved id and pass, "SUMMONER", the
// attribution id, no login; the shutter closes at the restarted counter's 60
// and the tutorial's first scene follows. A second tap during the check sends
// nothing.
TEST_F(SceneTitleTest, NewPlayerSignsUpAndGoesToTheTutorial) {
  OpenTitle();
  title()->OnButtonStart();
  title()->OnButtonStart();
  ASSERT_TRUE(Agree());
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  EXPECT_EQ(Count("standard/check"), 1);
  EXPECT_EQ(Count("standard/myaccount"), 1);
  EXPECT_EQ(Count("user/info"), 0);
  EXPECT_EQ(user().userName, std::string("SUMMONER"));
  ASSERT_TRUE(user().userID.has_value());
  EXPECT_FALSE(user().userID->empty());
  EXPECT_FALSE(user().uuid.value_or("").empty());
  EXPECT_EQ(static_cast<engine::LocalAttribution&>(engine::Attribution::Of(*W())).customer_user_id(),
            *user().userID);
  // The pass reaches no log line.
  EXPECT_TRUE(net_test::LogHoldsNone(W().log, {*user().uuid}));
  ASSERT_EQ(title()->Cnt(), -1);  // restarted by the change, raised after each step
  W()->RunFixedSteps(1);
  // The start button is out of use, and a tap outside CONTROLABLE is ignored.
  EXPECT_FALSE(title()->_StartButton.Get()->interactable);
  title()->OnButtonStart();
  EXPECT_EQ(Count("standard/check"), 1);
  W()->RunFixedSteps(60);
  EXPECT_EQ(title()->State(), STATE::DECIDE_WAIT);
  EXPECT_EQ(title()->Cnt(), 60);
  W()->RunFixedSteps(1);
  EXPECT_EQ(title()->State(), STATE::FADEOUT);
  ASSERT_TRUE(W()->RunUntil([&] { return W()->CurrentSceneName() == "Scene_TutorialTop"; }, 120));
}

// A cancelled window ends the flow in CONTROLABLE; the next tap shows the window again.
TEST_F(SceneTitleTest, CancelledSignUpReturnsAndTheNextTapShowsTheWindowAgain) {
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
  game::SignUpWindow* window = Window();
  window->OnButtonClose();
  window->OnButtonStart();  // ignored once closing
  EXPECT_FALSE(window->IsStartGame());
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
  EXPECT_EQ(Count("standard/myaccount"), 0);
  ASSERT_TRUE(Run([&] { return AnyWindow() == nullptr; }));
  game::ConnectionView* strip = game::ConnectionView::Instance(*W());
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(W()->RunUntil([&] { return !strip->IsWorking(); }, 400));  // the indicator ends
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
}

// A resource root at `at` showing `root` through links, except `file`
// (relative), which holds `text` or is absent.
void MirrorExcept(const std::filesystem::path& root, const std::filesystem::path& at,
                  const std::filesystem::path& file, const std::optional<std::string>& text) {
  namespace fs = std::filesystem;
  fs::path from = root;
  fs::path to = at;
  for (auto part = file.begin(); part != file.end(); ++part) {
    for (const auto& e : fs::directory_iterator(from))
      if (e.path().filename() != *part) fs::create_symlink(e.path(), to / e.path().filename());
    if (std::next(part) == file.end()) {
      if (text) std::ofstream(to / *part) << *text;
      return;
    }
    from /= *part;
    to /= *part;
    fs::create_directory(to);
  }
}

// What cannot be shown does not hold the start flow: a sign-up window that
// does not arrive, or arrives without its component, counts as cancelled; a
// notice that cannot be opened runs its close step at once (here the
// version-up's). Each is logged; with the resources whole again the next tap
// shows the window.
TEST_F(SceneTitleTest, WhatCannotBeShownEndsTheFlowAndTheNextTapShowsTheWindow) {
  constexpr const char* kWindowFile = "Prefabs/Dialogs/SignUp.json";
  const auto window_text = W()->resources().LoadText(kWindowFile);
  ASSERT_TRUE(window_text.has_value());
  nlohmann::json bare = nlohmann::json::parse(*window_text);
  auto& parts = bare["components"];
  parts.erase(std::remove_if(parts.begin(), parts.end(),
                             [](const nlohmann::json& c) { return c.value("type", "") == "SignUpWindow"; }),
              parts.end());
  struct Case {
    const char* name;
    const char* file;
    std::optional<std::string> text;
    bool version_up;
    const char* logged;
  };
  const Case cases[] = {
      {"window missing", kWindowFile, std::nullopt, false, "did not arrive; sign-up cancelled"},
      {"window unreadable", kWindowFile, std::string("{ not a template"), false,
       "did not arrive; sign-up cancelled"},
      {"window without its component", kWindowFile, bare.dump(), false,
       "has no SignUpWindow; sign-up cancelled"},
      {"notice missing", "Prefabs/Dialogs/Dialog_OK.json", std::nullopt, true, "its close step runs now"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.version_up) server->ScriptFault("standard/check", Fault::WithCode(2201));
    OpenTitle();
    testing_support::TempDir tree;
    const std::filesystem::path real_root = W()->resources().Root();
    MirrorExcept(real_root, tree.path(), c.file, c.text);
    W()->resources().SetRoot(tree.path());
    W()->resources().ReleaseUnused();
    title()->OnButtonStart();
    ASSERT_TRUE(
        Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
    EXPECT_TRUE(W().log.Contains(engine::LogLevel::Error, c.logged));
    EXPECT_EQ(Count("standard/myaccount"), 0);
    EXPECT_EQ(W()->Find("SignUp"), nullptr);
    EXPECT_EQ(Opened(), c.version_up ? std::vector<std::string>{W()->settings().GetString("url.store")}
                                     : std::vector<std::string>{});
    W()->resources().SetRoot(real_root);
    W()->resources().ReleaseUnused();
    title()->OnButtonStart();
    ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
  }
}

// A check notice that cannot be opened goes on at once, offline: a named
// player's login is not sent.
TEST_F(SceneTitleTest, CheckNoticeThatCannotBeOpenedGoesOnOffline) {
  SaveAccount(game::TutorialState::Prologue);
  server->ScriptFault("standard/check", Fault::WithStatus(500, 4));
  OpenTitle();
  testing_support::TempDir tree;
  MirrorExcept(W()->resources().Root(), tree.path(), "Prefabs/Dialogs/Dialog_OK.json", std::nullopt);
  W()->resources().SetRoot(tree.path());
  W()->resources().ReleaseUnused();
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  EXPECT_TRUE(global().IsOffline);
  EXPECT_EQ(Count("user/info"), 0);
  EXPECT_TRUE(W().log.Contains(engine::LogLevel::Error, "the notice 100031 could not be opened"));
}

// The start button of the window follows the agreement toggle.
TEST_F(SceneTitleTest, SignUpStartIsInteractableOnlyWhileAgreed) {
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
  W()->RunFrames(1);
  engine::Button* start = Window()->_StartButton.Get();
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->interactable);
  Window()->OnCheckChanged(true);
  EXPECT_TRUE(start->interactable);
  Window()->OnCheckChanged(false);
  EXPECT_FALSE(start->interactable);
  Window()->OnButtonTerms();
  Window()->OnButtonPrivacyPolicy();
  EXPECT_EQ(Opened(), (std::vector<std::string>{W()->settings().GetString("url.terms"),
                                                W()->settings().GetString("url.privacy_policy")}));
}

// Check failures, each ending in its notice and state.
TEST_F(SceneTitleTest, CheckVersionUpStaysOnTheTitleOpensTheStoreAndChecksAgain) {
  server->ScriptFault("standard/check", Fault::WithCode(2201));
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(TapNotice(kVersionUp));
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
  EXPECT_EQ(Opened(), std::vector<std::string>{W()->settings().GetString("url.store")});
  EXPECT_EQ(Count("standard/check"), 1);
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return Count("standard/check") == 2; }));
}

TEST_F(SceneTitleTest, CheckFailuresGoOnOfflineToTheSignUp) {
  struct Case {
    const char* name;
    Fault fault;
    Ids ids;
  };
  const Case cases[] = {{"maintenance", Fault::WithCode(2200), {100101, 100102, 100103}},
                        {"500 x 4", Fault::WithStatus(500, 4), kOffline},
                        {"time-out", Fault::Delayed(net_test::kPastTimeOut), kOffline}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    server->ScriptFault("standard/check", c.fault);
    OpenTitle();
    title()->OnButtonStart();
    ASSERT_TRUE(TapNotice(c.ids));
    EXPECT_TRUE(global().IsOffline);
    ASSERT_TRUE(Run([&] { return Window() != nullptr; }));  // the continuation runs
    W()->DestroyNow(&Window()->object());
  }
}

// Account failures: notice, offline, CONTROLABLE, and the next tap shows the window.
TEST_F(SceneTitleTest, AccountFailuresEndInControlableAndTheNextTapShowsTheWindow) {
  struct Case {
    const char* name;
    Fault fault;
    Ids ids;
  };
  const Case cases[] = {{"maintenance", Fault::WithCode(2200), {100111, 100112, 100113}},
                        {"version up", Fault::WithCode(2201), kVersionUp},
                        {"500 x 4", Fault::WithStatus(500, 4), {100071, 100072, 100073}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    server->ScriptFault("standard/myaccount", c.fault);
    OpenTitle();
    title()->OnButtonStart();
    ASSERT_TRUE(Agree());
    ASSERT_TRUE(TapNotice(c.ids));
    EXPECT_TRUE(global().IsOffline);
    ASSERT_TRUE(
        Run([&] { return title()->State() == STATE::CONTROLABLE && !title()->IsStartFlowRunning(); }));
    ASSERT_TRUE(Run([&] { return AnyWindow() == nullptr; }));
    title()->OnButtonStart();
    ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
    W()->DestroyNow(&Window()->object());
  }
}

// A retried account request does not show the window again.
TEST_F(SceneTitleTest, RetriedAccountRequestShowsOneWindow) {
  server->ScriptFault("standard/myaccount", Fault::WithStatus(500));
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(Agree());
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  EXPECT_EQ(Count("standard/myaccount"), 2);
  EXPECT_EQ(AnyWindow(), nullptr);
}

// A finished player: the list and its tables, the asset list (nothing to
// download), the login with the stones and its event, then the home menu.
TEST_F(SceneTitleTest, FinishedPlayerDownloadsLogsInAndGoesHome) {
  SaveAccount(game::TutorialState::Finished);
  server->ReplaceTable("list", R"([{"mstName":"MstItem","version":1}])");
  std::ifstream shipped(std::string(TEST_CONTENT_DIR) + "/master/MstItem.json");
  nlohmann::json items = nlohmann::json::parse(shipped);
  items[0]["name"] = "Fresh jewel";
  server->ReplaceTable("MstItem", items.dump());
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  EXPECT_EQ(Count("resource/master/list.json"), 1);
  EXPECT_EQ(Count("resource/master/MstItem.json"), 1);
  const game::MstItem* item =
      W()->State<game::MasterTables>().Get<game::MstItem>(items[0]["mst_id"].get<int>());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->name, "Fresh jewel");  // the table reloaded
  EXPECT_EQ(Count("user/info"), 1);
  EXPECT_EQ(Count("standard/myaccount"), 1);  // the one made by the set-up
  const nlohmann::json account = server->StateCopy()["accounts"][*user().userID];
  EXPECT_EQ(global().Coin, account["stone_count"].get<int>());
  EXPECT_EQ(global().FreeCoin, account["free_stone_count"].get<int>());
  EXPECT_FALSE(global().IsOffline);
  EXPECT_TRUE(W().log.Contains(engine::LogLevel::Info, "[af_login]login:1"));  // the login event
  ASSERT_TRUE(W()->RunUntil([&] { return W()->CurrentSceneName() == "Scene_HomeMenu"; }, 200));
}

// The server down: the check's notice, the list's notice, no login, home;
// the built-in list's bundles are all in the cache from an earlier download.
TEST_F(SceneTitleTest, FinishedPlayerWithTheServerDownPlaysOfflineToTheHomeMenu) {
  testing_support::BundleFixture cached(*W());
  SaveAccount(game::TutorialState::Finished);
  server->ScriptFault("standard/check", Fault::WithStatus(500, 4));
  server->ScriptFault("resource/master/list.json", Fault::WithStatus(404));
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(TapNotice(kOffline));
  ASSERT_TRUE(TapNotice({100041, 100042, 100043}));
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  EXPECT_EQ(Count("user/info"), 0);
  EXPECT_EQ(Count("asset/info"), 0);
  EXPECT_EQ(Count("resource/master/MstItem.json"), 0);  // the built-in tables stay
  ASSERT_TRUE(W()->RunUntil([&] { return W()->CurrentSceneName() == "Scene_HomeMenu"; }, 200));
}

// Login failures: after retries, or at a maintenance answer (an ordinary
// failure here), the notice and DECIDE_WAIT offline; a version-up gives the
// title back in CONTROLABLE with the store page instead of holding LOGIN.
TEST_F(SceneTitleTest, LoginFailuresEndInTheirStates) {
  struct Case {
    const char* name;
    Fault fault;
    Ids ids;
    STATE state;
    int requests;
  };
  const Case cases[] = {{"500 x 4", Fault::WithStatus(500, 4), kOffline, STATE::DECIDE_WAIT, 4},
                        {"maintenance", Fault::WithCode(2200), kOffline, STATE::DECIDE_WAIT, 1},
                        {"version up", Fault::WithCode(2201), kVersionUp, STATE::CONTROLABLE, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SaveAccount(game::TutorialState::Prologue);
    server->ScriptFault("user/info", c.fault);
    OpenTitle();
    title()->OnButtonStart();
    ASSERT_TRUE(TapNotice(c.ids));
    const bool version_up = c.state == STATE::CONTROLABLE;
    // CONTROLABLE also holds while the flow runs; back in it, the flow has ended.
    ASSERT_TRUE(
        Run([&] { return title()->State() == c.state && !(version_up && title()->IsStartFlowRunning()); }));
    EXPECT_EQ(Count("user/info"), c.requests);
    EXPECT_EQ(global().IsOffline, !version_up);
    EXPECT_EQ(Opened(), version_up ? std::vector<std::string>{W()->settings().GetString("url.store")}
                                   : std::vector<std::string>{});
  }
}

// The support mail for fixed device facts, byte for byte.
TEST_F(SceneTitleTest, MailerUrlForFixedDeviceFacts) {
  W()->settings().Set("device.model", "Pixel 7");
  W()->settings().Set("device.os", "Android OS 14");
  W()->settings().Set("device.language", "English");
  W()->settings().Set("app_version", "1.0.5");
  W()->settings().Set("title.support_mail", "help@example.com");
  W()->settings().Set("title.product_title", "Summoner's Defence");
  OpenTitle();
  title()->OpenMailer();
  const std::string body =
      "%0A%0A%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D"
      "%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%3D%0A%0A"
      "Device%20%20%20%3A%20Pixel%207%0A"
      "OS%20%20%20%20%20%20%20%3A%20Android%20OS%2014%0A"
      "Ver%20%20%20%20%20%20%3A%201.0.5%0A"
      "Language%20%3A%20English%0A";
  EXPECT_EQ(Opened(),
            std::vector<std::string>{"mailto:help@example.com?subject=Summoner%27s%20Defence&body=" + body});
}

constexpr const char* kBundlePath = "AssetBundleResources/android/title_a.zip";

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
  EXPECT_EQ(title()->_VersionText.Get()->text, "Ver " + W()->settings().GetString("app_version"));
  EXPECT_FALSE(title()->_AssetBundleDLView.Get()->activeSelf());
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

// A finished player whose asset list names one bundle of this size, not cached.
void OneBundle(tools::GameServer& server, int size) {
  server.SetAssetList(nlohmann::json::array({{{"path", "title_a.zip"}, {"version", 1}, {"size", size}}}));
}

// The asset list fails: after its retries the downloader's notice, after a
// maintenance or version-up answer that code's notice (whose return to the
// title changes nothing here); then the title's notice, and the built-in
// list is taken.
TEST_F(SceneTitleTest, AssetListFailureShowsBothNoticesAndTakesTheBuiltInList) {
  struct Case {
    const char* name;
    Fault fault;
    Ids first;
    int requests;
  };
  const Case cases[] = {{"500 x 4", Fault::WithStatus(500, 4), {100091, 100092, 100093}, 4},
                        {"maintenance", Fault::WithCode(2200), {22001, 22002, 22003}, 1},
                        {"version up", Fault::WithCode(2201), kVersionUp, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SaveAccount(game::TutorialState::Finished);
    server->ScriptFault("asset/info", c.fault);
    OpenTitle();
    title()->OnButtonStart();
    ASSERT_TRUE(TapNotice(c.first));
    ASSERT_TRUE(TapNotice({100051, 100052, 100053}));
    game::AssetBundleDownloader* d = title()->_AssetBundleDownloader.Get();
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
    server->PutFile(kBundlePath, bundle_test::MakeZip({{"a.txt", "bundle"}}));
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
    ASSERT_NE(title()->_AssetBundleDLView.Get(), nullptr);
    EXPECT_TRUE(title()->_AssetBundleDLView.Get()->activeSelf());
    game::AssetBundleDownloadView* view = title()->_AssetBundleDownloadView.Get();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->_Progress.Get(), nullptr);
    EXPECT_EQ(view->_Progress.Get()->text, game::AssetBundleDownloadView::ProgressText(0, c.size));
    const engine::Image* gauge = view->_Gauge.Get();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->type, engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(gauge->fill_amount, 0.0f);
    // The login follows one second after the last bundle.
    const game::AssetBundleDownloader* downloader = title()->_AssetBundleDownloader.Get();
    ASSERT_TRUE(Run([&] { return downloader->IsDownloadComplete(); }));
    const double done_at = W()->time().time;
    ASSERT_TRUE(Run([&] { return title()->State() != STATE::DOWNLOAD_DATA; }));
    EXPECT_GE(W()->time().time - done_at, 1.0 - 1e-9);
    ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
    EXPECT_EQ(view->_Progress.Get()->text, game::AssetBundleDownloadView::ProgressText(c.size, c.size));
    EXPECT_FLOAT_EQ(gauge->fill_amount, 1.0f);
    EXPECT_FALSE(title()->_AssetBundleDLView.Get()->activeSelf());
    EXPECT_TRUE(engine::BundleCache::Of(*W()).IsCached("title_a.zip", 1));
    EXPECT_EQ(Count(kBundlePath), 1);
    EXPECT_EQ(Count("user/info"), 1);
  }
}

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
  EXPECT_FALSE(title()->_AssetBundleDLView.Get()->activeSelf());
  EXPECT_FALSE(engine::BundleCache::Of(*W()).IsCached("title_a.zip", 1));
  EXPECT_EQ(Count("user/info"), 0);
}

// A table list naming an unsafe name writes only the safe table's cache file.
TEST_F(SceneTitleTest, UnsafeTableNameInTheListWritesNoFile) {
  SaveAccount(game::TutorialState::Finished);
  server->ReplaceTable("list", R"([{"mstName":"../x","version":1},{"mstName":"MstItem","version":1}])");
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return title()->State() == STATE::DECIDE_WAIT; }));
  const std::filesystem::path item = game::LocalData(*W()).PathOf("MstItem");
  EXPECT_TRUE(std::filesystem::exists(item));
  // "../x" would land beside the cache directory.
  for (const auto& e : std::filesystem::recursive_directory_iterator(item.parent_path().parent_path()))
    EXPECT_NE(e.path().filename(), "x.json") << e.path();
}

TEST(UriEscape, EscapesAllButUnreservedAsUtf8) {
  EXPECT_EQ(engine::EscapeUriData("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(engine::EscapeUriData(" &=?/+%\n"), "%20%26%3D%3F%2F%2B%25%0A");
  EXPECT_EQ(engine::EscapeUriData("削除"), "%E5%89%8A%E9%99%A4");
  EXPECT_EQ(engine::EscapeUriData(""), "");
}

TEST(DownloadProgress, ShowsKilobytesUnderOneMegabyteAndMegabytesFromIt) {
  EXPECT_EQ(game::AssetBundleDownloadView::ProgressText(0, 1048575), "0.00KB / 1024.00KB");
  EXPECT_EQ(game::AssetBundleDownloadView::ProgressText(1048576, 3000000), "1.00MB / 2.86MB");
}

}  // namespace
