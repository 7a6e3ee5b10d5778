#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/hud/BattleTutorialWindow.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "tests/battle/hud/HudBattle.h"

namespace {

using game::BattleTutorialWindow;
using hud_test::State;
using WState = game::BattleTutorialWindow::State;

nlohmann::json Row(int mst_id, int wave, int disp_frame) {
  return {{"id", mst_id},
          {"mst_id", mst_id},
          {"wave", wave},
          {"disp_frame", disp_frame},
          {"sword_ban", false},
          {"arrow_ban", false},
          {"magic_ban", false},
          {"shield_ban", false},
          {"item_ban", false},
          {"title", "Page " + std::to_string(mst_id)},
          {"message", "Text of page " + std::to_string(mst_id)}};
}

// The tutorial battle of area 1001 with the test's pages; its map carries the window.
class BattleTutorialWindowTest : public hud_test::HudBattle {
 protected:
  void EnterWith(const nlohmann::json& rows) {
    StartUp();
    SetMaster("MstBattleTutorial", rows);
    Enter(1001, true);
    ASSERT_NE(window(), nullptr);
  }
  BattleTutorialWindow* window() { return BattleTutorialWindow::Instance(*world); }
  int PageId() { return window()->Mst() ? window()->Mst()->mst_id : 0; }
  // Frames until the window is in the state; how many it took (-1: never).
  int FramesUntil(WState s, int max_frames = 200) {
    for (int f = 1; f <= max_frames; ++f) {
      Run(1);
      if (window()->state() == s) return f;
    }
    return -1;
  }
  int LogLinesWith(const std::string& text) {
    int n = 0;
    for (const auto& e : world.log.Entries())
      if (e.line.find(text) != std::string::npos) ++n;
    return n;
  }
};

// A first page of 600 steps from wave 0, then a page that waits for wave 3.
TEST_F(BattleTutorialWindowTest, PagesFollowTheirStepsAndWavesAndThenStayClosed) {
  EnterWith(nlohmann::json::array({Row(1, 0, 600), Row(2, 3, 0)}));
  EXPECT_EQ(window()->state(), WState::None);
  Run(1);  // the first controllable step plays the closing of the closed window
  EXPECT_EQ(window()->state(), WState::Close);
  EXPECT_EQ(window()->Mst(), nullptr);
  const int to_open = FramesUntil(WState::Open);
  EXPECT_NEAR(to_open, 30, 1);
  // The battle's sound throttle plays it within the next frames.
  int open_sounds = hud_test::ShotsThisFrame(*world, "se_1026_window_open");
  for (int f = 0; f < 3; ++f) {
    Run(1);
    open_sounds += hud_test::ShotsThisFrame(*world, "se_1026_window_open");
  }
  EXPECT_EQ(open_sounds, 1);
  EXPECT_EQ(PageId(), 1);
  EXPECT_EQ(window()->sub_title->text, "Page 1");
  EXPECT_EQ(window()->description->text, "Text of page 1");
  EXPECT_EQ(LogLinesWith("page 1 \"Page 1\""), 1);
  ASSERT_NE(FramesUntil(WState::Wait), -1);
  engine::SceneObject* board = &window()->tween->object();
  Run(10);
  EXPECT_FLOAT_EQ(board->LocalScale().x, 1.0f) << "the animation opened the window";

  // 600 counted steps: talks, cut-ins and a pause in between do not count.
  int counted = 10;  // the ten steps above
  for (int f = 0; f < 900 && window()->state() == WState::Wait; ++f) {
    if (f == 100) scene()->OnButtonPause();
    if (f == 130) scene()->OnBackFromPause();
    const bool hold = (f >= 200 && f < 260) || (f >= 300 && f < 320);
    if (scene()->State() != State::PAUSE)
      SetBattleState(hold ? (f < 260 ? State::STORY : State::CUTIN) : State::CONTROLABLE);
    const bool steps = world->State<game::BattleState>().IsControlable() && world->time().time_scale > 0;
    Run(1);
    if (steps) ++counted;
  }
  EXPECT_EQ(window()->state(), WState::Close);
  EXPECT_EQ(counted, 601) << "the page closes on the 601st step after it opened";
  ASSERT_NE(FramesUntil(WState::Open), -1);
  EXPECT_EQ(PageId(), 2);

  // Its picture replaced the first one under the picture root.
  world->RunFrames(3);
  engine::SceneObject* root = window()->screenshot_root.Get();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->children().size(), 1u);
  EXPECT_EQ(root->children()[0]->name(), "BattleTutorialScreenshot0002");
  EXPECT_EQ(window()->ScreenShotInstance(), root->children()[0]);

  ASSERT_NE(FramesUntil(WState::Wait), -1);
  ShowWave(3);
  Run(120);
  EXPECT_EQ(window()->state(), WState::Wait) << "wave 3 is not past the page's wave";
  ShowWave(4);
  Run(2);
  EXPECT_EQ(window()->state(), WState::Close);
  Run(60);
  EXPECT_TRUE(window()->IsFinish());
  EXPECT_FLOAT_EQ(board->LocalScale().x, 0.0f) << "the animation closed the window";
  EXPECT_EQ(window()->state(), WState::None);
  EXPECT_EQ(window()->Mst(), nullptr);
  ShowWave(5);
  Run(300);
  EXPECT_EQ(window()->state(), WState::None);
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(BattleTutorialWindowTest, OnlyTheTutorialBattleHasTheWindow) {
  StartUp();
  Enter(10101);
  EXPECT_EQ(window(), nullptr);
}

// Area 1001's map carries the window, but only its tutorial battle keeps it:
// an ordinary battle there shows no page and draws none of its texts.
TEST_F(BattleTutorialWindowTest, AnOrdinaryBattleOfTheTutorialsAreaHasNoWindow) {
  StartUp();
  Enter(1001);
  EXPECT_EQ(window(), nullptr);
  ShowWave(3);
  Run(400);
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(world->Find("TutorialWindow"), nullptr);
  EXPECT_EQ(LogLinesWith("BattleTutorialWindow: page"), 0);
}

// The window's canvas draws only while a page opens, shows or closes: closed
// (before the first page and after the last) it draws nothing.
TEST_F(BattleTutorialWindowTest, AClosedWindowDrawsNothing) {
  EnterWith(nlohmann::json::array({Row(1, 0, 60)}));
  auto drawn = [&] {
    bool found = false;
    engine::UiSystem::Of(*world).ForEachCanvas([&](engine::Canvas* c) {
      if (c == window()->object().GetComponent<engine::Canvas>()) found = true;
    });
    return found;
  };
  EXPECT_FALSE(drawn()) << "before the first page";
  ASSERT_NE(FramesUntil(WState::Wait), -1);
  EXPECT_TRUE(drawn());
  EXPECT_EQ(window()->sub_title->text, "Page 1");
  ASSERT_NE(FramesUntil(WState::Close), -1);
  EXPECT_TRUE(drawn()) << "it draws while it closes";
  ASSERT_TRUE(
      world->RunUntil([&] { return window()->IsFinish() && window()->state() == WState::None; }, 120));
  EXPECT_FALSE(drawn()) << "closed after the last page";
}

// The shipped pages: the magic needs no gauge, only its cool time.
TEST_F(BattleTutorialWindowTest, TheMagicPageSaysTheButtonCastsAndCoolsDown) {
  StartUp();
  Enter(1001, true);
  const game::MstBattleTutorial* magic = nullptr;
  for (const auto& r : world->State<game::MasterTables>().Instance<game::MstBattleTutorial>().DataList())
    if (r.title == "Magic") magic = &r;
  ASSERT_NE(magic, nullptr);
  EXPECT_EQ(magic->message.find("gauge"), std::string::npos) << magic->message;
  EXPECT_NE(magic->message.find("magic button"), std::string::npos) << magic->message;
  EXPECT_NE(magic->message.find("cool down"), std::string::npos) << magic->message;
}

TEST_F(BattleTutorialWindowTest, AWavePageStaysOpenInAThreeWaveArea) {
  StartUp();
  std::ifstream in(std::string(TEST_CONTENT_DIR) + "/master/MstBattleEnemyTable.json");
  nlohmann::json rows = nlohmann::json::parse(in), kept = nlohmann::json::array();
  int of_area = 0;
  for (auto& r : rows)
    if (r["area_id"] != 1001 || of_area++ < 3) kept.push_back(r);
  SetMaster("MstBattleEnemyTable", kept);
  SetMaster("MstBattleTutorial", nlohmann::json::array({Row(1, 3, 0)}));
  Enter(1001, true);
  ShowWave(3);
  ASSERT_NE(FramesUntil(WState::Wait), -1);
  Run(900);
  EXPECT_EQ(window()->state(), WState::Wait);
  EXPECT_EQ(PageId(), 1);
}

TEST_F(BattleTutorialWindowTest, AFirstRowOfWaveTwoWaitsForWaveTwo) {
  EnterWith(nlohmann::json::array({Row(1, 2, 300), Row(2, 0, 300)}));
  ShowWave(1);
  Run(200);
  EXPECT_EQ(window()->state(), WState::None);
  EXPECT_EQ(window()->Mst(), nullptr);
  ShowWave(2);
  Run(2);
  EXPECT_EQ(window()->state(), WState::Close);
  ASSERT_NE(FramesUntil(WState::Open), -1);
  EXPECT_EQ(PageId(), 1);
}

TEST_F(BattleTutorialWindowTest, AnEmptyTableKeepsTheWindowClosedWithOneWarning) {
  EnterWith(nlohmann::json::array());
  ShowWave(3);
  Run(300);
  EXPECT_EQ(window()->state(), WState::None);
  EXPECT_TRUE(window()->IsFinish());
  EXPECT_EQ(LogLinesWith("MstBattleTutorial has no row"), 1);
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(BattleTutorialWindowTest, APictureArrivingAfterTheWindowIsGoneIsDestroyed) {
  EnterWith(nlohmann::json::array({Row(1, 0, 300)}));
  ASSERT_NE(FramesUntil(WState::Open), -1);  // its picture was just asked for
  world->DestroyNow(&window()->object());
  Run(5);
  EXPECT_EQ(world->Find("BattleTutorialScreenshot0001"), nullptr);
}

}  // namespace
