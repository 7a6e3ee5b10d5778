#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/frame/sound/StaticBGM.h"
#include "game/tutorial/Scene_Prologue.h"
#include "tests/tutorial/TutorialTestWorld.h"

namespace {

using Scene = game::SceneControl::SCENE;

// The shipped prologue: three pages of 480 fixed steps each, counted from
// its first step (0); page 2 at step 480, page 3 and the 12-second music fade
// at 960, and step 1440 writes the battle step, saves and asks for the
// dispatcher once. A tap skips nothing.
TEST(ScenePrologue, PagesFollowOnTheirStepsAndTheLastLeadsToTheBattleStep) {
  tutorial_test::TutorialWorld w;
  w.save().userData.tutorialState = game::TutorialState::Prologue;
  ASSERT_TRUE(w.Enter(Scene::PROLOGUE));
  auto* prologue = w.Find<game::Scene_Prologue>("Prologue");
  ASSERT_NE(prologue, nullptr);
  ASSERT_EQ(prologue->_PageRoot.size(), 3u);
  auto shown = [&] {
    std::vector<int> pages;
    for (std::size_t i = 0; i < prologue->_PageRoot.size(); ++i)
      if (prologue->_PageRoot[i].Get()->activeSelf()) pages.push_back(static_cast<int>(i) + 1);
    return pages;
  };
  game::StaticBGM* bgm = prologue->_BGM.Get();
  ASSERT_NE(bgm, nullptr);
  // The scene's own first fixed step ran with the frame that loaded it.
  EXPECT_EQ(prologue->Cnt(), 1);
  int step = 1;
  auto run_to = [&](int target) {
    for (; step < target; ++step) w.Frame();
  };
  w.Frame();  // step 1
  ++step;
  ASSERT_NE(bgm->Source(), nullptr);
  const float volume = bgm->Source()->Volume();
  // A tap in the middle of the first page.
  engine::Input::Of(*w).Press(0, {320, 480});
  w.Frame();
  engine::Input::Of(*w).Release(0);
  w.Frame();
  step += 2;
  run_to(480);
  EXPECT_EQ(shown(), (std::vector<int>{1}));
  w.Frame();  // step 480
  ++step;
  EXPECT_EQ(shown(), (std::vector<int>{2}));
  run_to(960);
  EXPECT_EQ(shown(), (std::vector<int>{2}));
  EXPECT_FLOAT_EQ(bgm->Source()->Volume(), volume) << "no fade before the last page";
  w.Frame();  // step 960
  ++step;
  EXPECT_EQ(shown(), (std::vector<int>{3}));
  w.Frames(6 * 60);  // half of the fade
  step += 6 * 60;
  EXPECT_NEAR(bgm->Source()->Volume(), volume / 2, 0.05f);
  run_to(1440);
  EXPECT_EQ(w.save().userData.tutorialState, game::TutorialState::Prologue);
  EXPECT_NE(game::SceneControl::nowScene(*w), Scene::TUTORIAL_TOP);
  // The step after the last page's 480th: the battle step, saved, and the
  // dispatcher asked for.
  w.Frame();  // step 1440
  EXPECT_EQ(w.save().userData.tutorialState, game::TutorialState::TutorialBattle);
  EXPECT_EQ(game::SceneControl::nowScene(*w), Scene::TUTORIAL_TOP);
  EXPECT_TRUE(prologue->IsEnd());
  w.save().userData.tutorialState = game::TutorialState::None;
  ASSERT_EQ(w.save().Load(), game::SaveData::LoadResult::Loaded);
  EXPECT_EQ(w.save().userData.tutorialState, game::TutorialState::TutorialBattle) << "saved";
  EXPECT_EQ(w.world.log.Errors(), 0);
}

// Bad scene data: a page that resolves to nothing is skipped (logged); a
// prologue without pages writes the battle step on its first step.
TEST(ScenePrologue, MissingPagesAreSkippedAndNoPagesEndAtOnce) {
  tutorial_test::TutorialWorld w;
  engine::SceneObject* holder = w->CreateObject("Prologue");
  engine::SceneObject* page = w->CreateObject("Page", holder);
  holder->SetActive(false);
  auto* prologue = holder->AddComponent<game::Scene_Prologue>();
  prologue->_PageRoot = {engine::Ref<engine::SceneObject>(), engine::Ref<engine::SceneObject>(page)};
  holder->SetActive(true);
  EXPECT_EQ(prologue->_PageRoot.size(), 1u);
  EXPECT_TRUE(w.world.log.Contains(engine::LogLevel::Error, "page 0 resolves to nothing; it is skipped"));
  prologue->_PageRoot.clear();  // no page at all
  w.Frame();
  EXPECT_EQ(w.save().userData.tutorialState, game::TutorialState::TutorialBattle);
  EXPECT_EQ(game::SceneControl::nowScene(*w), Scene::TUTORIAL_TOP);
}

}  // namespace

namespace {

// The prologue plays behind a closed shutter: its pages lie above the
// shutter's bands, so that the player reads them.
TEST(ScenePrologue, PagesLieAboveTheClosedShutter) {
  tutorial_test::TutorialWorld w;
  w.save().userData.tutorialState = game::TutorialState::Prologue;
  ASSERT_TRUE(w.Enter(Scene::PROLOGUE));
  const auto* pages = w.Find<engine::Canvas>("Prologue");
  const auto* shutter = w.Find<engine::Canvas>("AppBase/Fader");
  ASSERT_NE(pages, nullptr);
  ASSERT_NE(shutter, nullptr);
  EXPECT_GT(pages->sort_order, shutter->sort_order);
}

}  // namespace
