#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/SceneControl.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/sound/StaticBGM.h"
#include "tests/support/TestWorld.h"

using engine::AudioSource;
using game::Snd;
using CH = game::Snd::CH;

namespace {

// ---- The game's own content ------------------------------------------------------

// The title's music: its own looping StaticBGM (faded in by its BGMFader),
// not a channel of the sound manager; past the clip's length it still plays.
TEST(SndGame, TitleMusicLoopsPastItsLengthInAHeadlessRun) {
  testing_support::GameWorld w;
  w->LoadSceneAsync("Scene_Initialize");
  ASSERT_TRUE(w->RunUntil(
      [&] {
        game::StaticBGM* music = game::StaticBGM::Instance(*w);
        return w->CurrentSceneName() == "Scene_Title" && music && music->IsPlaying();
      },
      600));
  game::StaticBGM* music = game::StaticBGM::Instance(*w);
  ASSERT_EQ(&music->object(), w->Find("Title/BGM")) << "the title scene's own music";
  AudioSource* src = music->Source();
  ASSERT_NE(src->Clip(), nullptr);
  EXPECT_EQ(src->Clip()->name, "Sounds/bgm_01_title");
  const double length = src->Clip()->length;
  ASSERT_LT(length, 100.0);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info,
                             "StaticBGM: music 'Sounds/bgm_01_title' on 'Title/BGM', looping"));
  w->RunFrames(6000);  // 100 s
  ASSERT_EQ(w->CurrentSceneName(), "Scene_Title");
  EXPECT_TRUE(music->IsPlaying()) << "still playing after 100 s";
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->Time(), std::fmod(100.0, length), 0.2) << "it went round once";
  EXPECT_GT(src->Volume(), 0.5f) << "faded in to the saved music level";
  EXPECT_FALSE(Snd::Instance(*w)->Player(CH::BGM).source()->IsPlaying()) << "the BGM channel stays free";
}

// The prologue brings its own music the same way; the title's is gone with
// its scene.
TEST(SndGame, PrologueMusicTakesOverFromTheTitles) {
  testing_support::GameWorld w;
  w->LoadSceneAsync("Scene_Initialize");
  ASSERT_TRUE(w->RunUntil([&] { return w->CurrentSceneName() == "Scene_Title"; }, 600));
  game::SceneControl::SetNowScene(*w, game::SceneControl::SCENE::PROLOGUE);
  ASSERT_TRUE(w->RunUntil([&] { return w->CurrentSceneName() == "Scene_Prologue"; }, 600));
  w->RunFrames(2);
  game::StaticBGM* music = game::StaticBGM::Instance(*w);
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->Source()->Clip()->name, "Sounds/bgm_02_prologue");
  EXPECT_EQ(w->Find("Title/BGM"), nullptr);
  EXPECT_EQ(w.log.Errors(), 0);
}

}  // namespace
