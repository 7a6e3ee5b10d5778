#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"
#include "game/battle/hud/BattleAreaInfoView.h"
#include "game/battle/hud/BattlePopup.h"
#include "game/battle/hud/BattlePopupManager.h"
#include "game/battle/map/BattleMapController.h"
#include "game/battle/scene/BattleShakeController.h"
#include "tests/battle/hud/HudBattle.h"

namespace {

using hud_test::State;

constexpr int kArea = 10101;

class BattleHudTest : public hud_test::HudBattle {
 protected:
  game::BattleAreaInfoView* info() { return scene()->area_info_view.Get(); }
  static bool Playing(engine::TweenAnimation* a) {
    engine::Tween* t = a ? a->tween() : nullptr;
    return t != nullptr && t->IsPlaying();
  }
};

TEST_F(BattleHudTest, AreaInfoWritesItsTextWidgets) {
  StartUp();
  Enter(kArea);
  game::BattleAreaInfoView* view = info();
  ASSERT_NE(view->area_name.Get(), nullptr);
  ASSERT_NE(view->wave_now.Get(), nullptr);
  ASSERT_NE(view->wave_max.Get(), nullptr);
  ASSERT_NE(view->time.Get(), nullptr);
  EXPECT_EQ(view->area_name->text, "Meadow Path");
  EXPECT_EQ(view->wave_now->text, "00");
  EXPECT_EQ(view->time->text, "180");
  struct Case {
    int count;
    const char* shown;
  } cases[] = {{0, "00"}, {7, "07"}, {10, "10"}, {123, "123"}};
  for (const Case& c : cases) {
    view->Init("Somewhere", c.count);
    EXPECT_EQ(view->wave_max->text, c.shown) << c.count;
    view->UpdateWave(c.count);
    EXPECT_EQ(view->wave_now->text, c.shown) << c.count;
    EXPECT_EQ(view->WaveNowCount(), c.count);
  }
}

// The last seconds of a 45-second limit as the clock shows them: no sound
// down to 31, the tick from 30 on, the pulse and colour from 29 on; a
// continue pauses them.
TEST_F(BattleHudTest, TimeCautionTicksFromThirtyAndPulsesFromTwentyNine) {
  StartUp();
  PatchArea(kArea, {{"limitTime", 45}});
  Enter(kArea);
  game::BattleAreaInfoView* view = info();
  EXPECT_FALSE(Playing(view->tween_scale.Get()));
  EXPECT_FALSE(Playing(view->tween_color.Get()));
  struct Seen {
    int ticks = 0;
    bool pulse = false;
    bool colour = false;
  };
  std::vector<Seen> by_second(46);
  int shown = 45;
  for (int frame = 0; frame < 60 * 20 && shown > 27; ++frame) {
    Run(1);
    shown = std::stoi(view->time->text);
    Seen& s = by_second[static_cast<std::size_t>(shown)];
    s.ticks += hud_test::ShotsThisFrame(*world, "se_1101_time_caution");
    s.pulse = Playing(view->tween_scale.Get());
    s.colour = Playing(view->tween_color.Get());
  }
  for (int sec = 45; sec >= 31; --sec) {
    EXPECT_EQ(by_second[sec].ticks, 0) << sec;
    EXPECT_FALSE(by_second[sec].pulse) << sec;
  }
  EXPECT_EQ(by_second[30].ticks, 1);
  EXPECT_FALSE(by_second[30].pulse);
  EXPECT_FALSE(by_second[30].colour);
  for (int sec = 29; sec >= 28; --sec) {
    EXPECT_EQ(by_second[sec].ticks, 1) << sec;
    EXPECT_TRUE(by_second[sec].pulse) << sec;
    EXPECT_TRUE(by_second[sec].colour) << sec;
  }
  EXPECT_EQ(view->TimeAnimationRestarts(), 1);

  scene()->DoContinue();
  EXPECT_EQ(view->time->text, "45");
  world->RunFrames(2);
  EXPECT_FALSE(Playing(view->tween_scale.Get()));
  EXPECT_FALSE(Playing(view->tween_color.Get()));
}

// ---- Popup lines -----------------------------------------------------------

TEST_F(BattleHudTest, QueuedLinesPlayOneAfterAnotherAndHoldDuringATalk) {
  StartUp();
  Enter(kArea);
  auto* popups = game::BattlePopupManager::Instance(*world);
  ASSERT_NE(popups, nullptr);
  game::BattlePopup* popup = popups->battle_popup.Get();
  ASSERT_NE(popup, nullptr);
  // The scene's popup starts hidden: its first line must still show.
  ASSERT_FALSE(popup->object().activeSelf());
  ASSERT_NE(popup->message_text.Get(), nullptr);
  ASSERT_NE(popup->canvas_group_target.Get(), nullptr);
  const int steps = popup->animation_frame + 1;

  popups->QueueMessage("one");
  popups->QueueMessage("two");
  popups->QueueMessage("three");
  struct Showing {
    std::string text;
    std::int64_t start_frame = 0;
    std::int64_t idle_frame = -1;
    int steps = 0;  // controllable steps it was shown for
  };
  constexpr int kTalkAt = 40, kTalkFrames = 25;
  std::vector<Showing> shows;
  for (int f = 0; f < steps * 3 + 100 && (shows.size() < 3 || shows.back().idle_frame < 0); ++f) {
    const std::int64_t frame = world->time().frame_count + 1;  // the frame about to run
    // A talk holds the second line for 25 frames from its 40th frame on.
    const bool talk = shows.size() == 2 && shows[1].idle_frame < 0 &&
                      frame >= shows[1].start_frame + kTalkAt &&
                      frame < shows[1].start_frame + kTalkAt + kTalkFrames;
    SetBattleState(talk ? State::STORY : State::CONTROLABLE);
    const int cnt_before = popup->Cnt();
    world->RunFrames(1);
    if (talk) {
      EXPECT_EQ(popup->Cnt(), cnt_before) << "a line stands still during a talk";
    }
    const bool playing = popup->state() == game::BattlePopup::State::Playing;
    if (!shows.empty() && shows.back().idle_frame < 0 && !playing) {
      shows.back().idle_frame = frame;
      shows.back().steps = popup->Cnt();
      EXPECT_FALSE(popup->object().activeSelf());
    }
    if (playing && (shows.empty() || shows.back().idle_frame >= 0)) {
      shows.push_back({popup->MessageText(), frame});
      EXPECT_TRUE(popup->object().activeSelf());
      EXPECT_EQ(popup->message_text->text, popup->MessageText());
    }
  }
  ASSERT_EQ(shows.size(), 3u);
  const char* texts[] = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shows[i].text, texts[i]);
    EXPECT_EQ(shows[i].steps, steps) << texts[i];
    const int held = i == 1 ? kTalkFrames : 0;
    EXPECT_EQ(shows[i].idle_frame - shows[i].start_frame, steps + held) << texts[i];
    if (i > 0) {
      EXPECT_EQ(shows[i].start_frame, shows[i - 1].idle_frame + 1) << texts[i];
    }
  }
  EXPECT_FALSE(popup->object().activeSelf());
  EXPECT_TRUE(popups->MessageQueue().empty());
}

// ---- Screen shake ----------------------------------------------------------

TEST_F(BattleHudTest, HorizontalShakeStaysWithinTheCurveAndEndsAtRestInEveryState) {
  StartUp();
  Enter(kArea);
  game::BattleShakeController* shaker = scene()->screen_shaker.Get();
  ASSERT_NE(shaker, nullptr);
  engine::SceneObject* target = shaker->shake_target.Get();
  ASSERT_NE(target, nullptr);
  game::BattleMapController* map = game::BattleMapController::Instance(*world);
  ASSERT_NE(map, nullptr);
  engine::SceneObject* map_node = map->camera_shake_root.Get();
  ASSERT_NE(map_node, nullptr);
  for (State s : {State::CONTROLABLE, State::GAMEOVER}) {
    SetBattleState(s);
    scene()->Shake(8, 30, true, false);
    bool moved = false;
    for (int step = 1; step <= 30; ++step) {
      const float d = shaker->shake_decay.Evaluate(static_cast<float>(step - 1) / 30.0f);
      world->RunFixedSteps(1);
      const engine::Vec3 p = target->LocalPosition();
      EXPECT_EQ(p.y, 0.0f) << step;
      EXPECT_LE(std::fabs(p.x), 8.0f * d + 1e-4f) << step;
      EXPECT_EQ(map_node->LocalPosition().x, p.x) << step;
      moved |= p.x != 0.0f;
    }
    EXPECT_TRUE(moved) << static_cast<int>(s);
    EXPECT_TRUE(shaker->IsShake());
    world->RunFixedSteps(1);  // the 31st step
    EXPECT_FALSE(shaker->IsShake());
    EXPECT_EQ(target->LocalPosition().x, 0.0f);
    EXPECT_EQ(target->LocalPosition().y, 0.0f);
    EXPECT_EQ(map_node->LocalPosition().x, 0.0f);
    EXPECT_EQ(map_node->LocalPosition().y, 0.0f);
  }
}

TEST_F(BattleHudTest, OnlyAStrongerShakeRestartsARunningOne) {
  StartUp();
  Enter(kArea);
  game::BattleShakeController* shaker = scene()->screen_shaker.Get();
  scene()->Shake(5, 30, true, true);
  world->RunFixedSteps(10);
  scene()->Shake(5, 60, true, true);
  EXPECT_EQ(shaker->ShakeCnt(), 10);
  scene()->Shake(4, 60, true, true);
  EXPECT_EQ(shaker->ShakeCnt(), 10);
  scene()->Shake(6, 30, true, true);
  EXPECT_EQ(shaker->ShakeCnt(), 0);
  EXPECT_EQ(shaker->Magnitude(), 6.0f);
}

}  // namespace
