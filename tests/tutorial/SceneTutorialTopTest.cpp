#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/data/MenuGameData.h"
#include "game/frame/Fader.h"
#include "game/frame/sound/Snd.h"
#include "tests/tutorial/TutorialTestWorld.h"

namespace {

using game::TutorialState;
using Scene = game::SceneControl::SCENE;

// The dispatcher sends each saved step to its scene: the prologue and the
// battle with the tutorial flag, the battle with its fixed selection and a
// new default summoner record, the tower after stopping the music, the talk;
// nothing for a finished player. The shutter is never touched.
TEST(SceneTutorialTop, EachSavedStepGoesToItsScene) {
  struct Case {
    TutorialState step;
    Scene next;  // INIT: nothing requested
    bool tutorial_flag;
  } cases[] = {
      {TutorialState::None, Scene::PROLOGUE, true},
      {TutorialState::Prologue, Scene::PROLOGUE, true},
      {TutorialState::TutorialBattle, Scene::BATTLE, true},
      {TutorialState::TowerGet, Scene::TUTORIAL_GET_TOWER, false},
      {TutorialState::TalkTowerAndZazir, Scene::TUTORIAL_TALK, false},
      {TutorialState::Finished, Scene::TUTORIAL_TOP, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    tutorial_test::TutorialWorld w;
    w.save().userData.tutorialState = c.step;
    w.save().summonerData.levelTsukaimaLvCap = 3;
    // The title's music plays and its shutter has closed.
    game::Snd::Play(*w, 1, game::Snd::CH::BGM, true);
    game::Fader::FadeOut(*w);
    ASSERT_TRUE(w.Until([&] { return game::Fader::isFadeOutEnd(*w); }, 30));
    engine::AudioSource* bgm = w.world->Find("AppBase/sound/ch0")->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(w.Until([&] { return bgm->IsPlaying(); }, 30));
    // Checked on the frame the dispatcher woke, before the next scene opens the shutter.
    ASSERT_TRUE(w.Enter(Scene::TUTORIAL_TOP));
    EXPECT_EQ(game::SceneControl::nowScene(*w), c.next);
    const game::MenuGameData& menu = game::MenuGameData::Instance(*w);
    EXPECT_EQ(menu.IsTutorial, c.tutorial_flag);
    EXPECT_EQ(game::Fader::Mode(*w), game::Fader::MODE::FADEOUT_COMPLETE) << "the shutter stays closed";
    EXPECT_EQ(bgm->IsPlaying(), c.step != TutorialState::TowerGet);
    if (c.step == TutorialState::TutorialBattle) {
      EXPECT_EQ(menu.SelectedQuestID, 1000);
      EXPECT_EQ(menu.SelectedWorldID, 1000);
      EXPECT_EQ(menu.SelectedAreaID, 1001);
      ASSERT_TRUE(menu.summonerDatas.has_value());
      ASSERT_EQ(menu.summonerDatas->size(), 1u);
      EXPECT_EQ((*menu.summonerDatas)[0].levelTsukaimaLvCap, game::SummonerData{}.levelTsukaimaLvCap)
          << "a new record, not the saved one";
    }
    EXPECT_EQ(w.world.log.Contains(engine::LogLevel::Warning, "has no tutorial scene"),
              c.step == TutorialState::Finished);
    EXPECT_EQ(w.world.log.Errors(), 0);
  }
}

}  // namespace
