#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/sound/Snd.h"
#include "tests/support/TestWorld.h"

using engine::AudioSource;
using game::Snd;
using CH = game::Snd::CH;

namespace {

// ---- The game's own content ------------------------------------------------------

TEST(SndGame, TitleMusicPlaysOnChannelZeroInAHeadlessRun) {
  testing_support::GameWorld w;
  w->LoadSceneAsync("Scene_Initialize");
  const bool playing = w->RunUntil(
      [&] {
        Snd* snd = Snd::Instance(*w);
        AudioSource* src = snd ? snd->Player(CH::BGM).source() : nullptr;
        return w->CurrentSceneName() == "Scene_Title" && src && src->IsPlaying();
      },
      600);
  ASSERT_TRUE(playing);
  EXPECT_EQ(Snd::Instance(*w)->Player(CH::BGM).source()->Clip()->name, "Sounds/bgm_01_title");
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info, "Snd: music 1 (Sounds/bgm_01_title) on channel BGM"));
}

}  // namespace
