#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "engine/platform/Attribution.h"
#include "game/frame/SceneControl.h"
#include "game/frame/sound/StaticBGM.h"
#include "game/net/ConnectionView.h"
#include "game/title/SignUpWindow.h"
#include "tests/net/NetTestSupport.h"
#include "tests/title/TitleTestWorld.h"

using title_test::Ids;
using title_test::STATE;
using Scene = game::SceneControl::SCENE;

namespace {

using SceneTitleTest = title_test::TitleTest;

// A new player signs up: window, account, saved id and pass, "SUMMONER", the
// attribution id, no login; the shutter closes at the restarted counter's 60
// and the tutorial's first scene follows, the title music stopped. A second
// tap during the check, or a few frames into the flow, sends nothing.
TEST_F(SceneTitleTest, NewPlayerSignsUpAndGoesToTheTutorial) {
  OpenTitle();
  title()->OnButtonStart();
  title()->OnButtonStart();
  // A few frames into the flow (the check answered, the sign-up window up,
  // the title still in CONTROLABLE) another tap starts nothing.
  ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
  ASSERT_EQ(title()->State(), STATE::CONTROLABLE);
  title()->OnButtonStart();
  W()->RunFrames(3);
  EXPECT_EQ(Count("standard/check"), 1) << "the second tap sent no check";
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
  EXPECT_FALSE(title()->start_button.Get()->interactable);
  title()->OnButtonStart();
  EXPECT_EQ(Count("standard/check"), 1);
  W()->RunFixedSteps(60);
  EXPECT_EQ(title()->State(), STATE::DECIDE_WAIT);
  EXPECT_EQ(title()->Cnt(), 60);
  const game::StaticBGM* music = W()->Find("Title/BGM")->GetComponent<game::StaticBGM>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPlaying()) << "the title music plays up to the fade";
  W()->RunFixedSteps(1);
  EXPECT_EQ(title()->State(), STATE::FADEOUT);
  EXPECT_FALSE(music->IsPlaying()) << "the fade stops the title music through its player";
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

// The start button of the window follows the agreement toggle.
TEST_F(SceneTitleTest, SignUpStartIsInteractableOnlyWhileAgreed) {
  OpenTitle();
  title()->OnButtonStart();
  ASSERT_TRUE(Run([&] { return Window() != nullptr; }));
  W()->RunFrames(1);
  engine::Button* start = Window()->start_button.Get();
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

}  // namespace
