#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/data/BattleState.h"
#include "game/data/GlobalData.h"
#include "game/frame/sound/ActiveSound.h"
#include "game/frame/sound/ActiveSoundGame.h"
#include "game/frame/sound/BGMFader.h"
#include "game/frame/sound/SEPlayer.h"
#include "game/frame/sound/Snd.h"
#include "game/frame/sound/StaticBGM.h"
#include "tests/frame/sound/SndTestSupport.h"

using engine::AudioSource;
using game::Snd;
using CH = game::Snd::CH;

namespace {

using snd_test::SndTest;

// ---- Music fades and ambient sound ---------------------------------------------

TEST_F(SndTest, BGMFaderFollowsItsCurveOverGameTimeAndHoldsWhilePaused) {
  Snd::Play(*world, 1, CH::BGM, true);
  world->RunFrames(1);
  engine::SceneObject* o = world->CreateObject("Fader");
  auto* fader = o->AddComponent<game::BGMFader>();
  fader->bgm_fade_duration = 2;
  fader->fade_curve = engine::Curve::Linear(0, 0, 1, 1);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 0.0f) << "the curve's value at 0 from the first frame";
  world->RunFrames(60);
  const float halfway = snd->Player(CH::BGM).volume();
  EXPECT_NEAR(halfway, 0.5f, 0.02f);
  world->SetTimeScale(0);
  world->RunFrames(30);
  EXPECT_NEAR(snd->Player(CH::BGM).volume(), halfway, 0.01f) << "paused game time holds the fade";
  world->SetTimeScale(1);
  world->RunFrames(62);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 1.0f);
}

TEST_F(SndTest, StaticBGMLoopsOutsideTheChannelsAndFadesByWallClock) {
  engine::SceneObject* o = world->CreateObject("Title");
  o->SetActive(false);
  auto* music = o->AddComponent<game::StaticBGM>();
  music->sound = "Sounds/bgm_test";
  o->SetActive(true);
  EXPECT_EQ(game::StaticBGM::Instance(*world), music);
  world->RunFrames(1);
  AudioSource* src = music->Source();
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(src->Volume(), 1.0f) << "the curve at the saved setting 1";
  Snd::SetMasterVolumeBGM(*world, 0.2f);
  EXPECT_FLOAT_EQ(src->Volume(), 1.0f) << "the master volumes do not reach it";

  music->SetSoundVolume(0.8f);
  music->FadeSound(12, 0);
  EXPECT_FLOAT_EQ(src->Volume(), 0.8f);
  world->manual_clock()->Advance(6000);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(src->Volume(), 0.4f);
  world->manual_clock()->Advance(6000);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(src->Volume(), 0.0f);

  world->Destroy(o);
  world->RunFrames(1);
  EXPECT_EQ(game::StaticBGM::Instance(*world), nullptr);
}

TEST_F(SndTest, BGMFaderOnStaticMusicDrivesItsLevel) {
  engine::SceneObject* o = world->CreateObject("Title");
  o->SetActive(false);
  o->AddComponent<game::StaticBGM>()->sound = "Sounds/bgm_test";
  auto* fader = o->AddComponent<game::BGMFader>();
  fader->is_static_bgm = true;
  fader->bgm_fade_duration = 0;
  fader->fade_curve = engine::Curve::Linear(0, 0.3f, 1, 0.6f);
  o->SetActive(true);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(o->GetComponent<game::StaticBGM>()->Source()->Volume(), 0.6f);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 1.0f) << "the channel is not touched";
}

// A fade on the static music shares out the level the music starts at, so
// the saved music setting still holds.
TEST_F(SndTest, BGMFaderOnStaticMusicKeepsTheSavedMusicSetting) {
  world->State<game::GlobalData>().SaveData.configData.volumeBGM = 0.5f;
  engine::SceneObject* o = world->CreateObject("Title");
  o->SetActive(false);
  auto* music = o->AddComponent<game::StaticBGM>();
  music->sound = "Sounds/bgm_test";
  auto* fader = o->AddComponent<game::BGMFader>();
  fader->is_static_bgm = true;
  fader->bgm_fade_duration = 2;
  fader->fade_curve = engine::Curve::Linear(0, 0, 1, 1);
  o->SetActive(true);
  world->RunFrames(1);
  ASSERT_NE(music->Source(), nullptr);
  EXPECT_FLOAT_EQ(music->StartLevel(), snd_test::kCurvedHalf);
  world->RunFrames(59);
  EXPECT_NEAR(music->Source()->Volume(), 0.5f * snd_test::kCurvedHalf, 0.005) << "half way";
  // A setting changed while the music plays applies from the next scene's music.
  world->State<game::GlobalData>().SaveData.configData.volumeBGM = 1.0f;
  world->RunFrames(61);
  EXPECT_FLOAT_EQ(music->Source()->Volume(), snd_test::kCurvedHalf) << "the fade ends at the setting's level";
}

// Each scene's music that wakes becomes the one the fades and the stop reach;
// once that one is gone there is none, and the older one is not brought back.
TEST_F(SndTest, LastStaticBGMToWakeTakesOverWithoutAnError) {
  std::vector<game::StaticBGM*> music;
  for (const char* name : {"First", "Second"}) {
    engine::SceneObject* o = world->CreateObject(name);
    o->SetActive(false);
    music.push_back(o->AddComponent<game::StaticBGM>());
    music.back()->sound = "Sounds/bgm_test";
    o->SetActive(true);
    EXPECT_EQ(game::StaticBGM::Instance(*world), music.back()) << name;
  }
  world->RunFrames(1);
  EXPECT_TRUE(music[0]->IsPlaying());
  EXPECT_TRUE(music[1]->IsPlaying());
  engine::SceneObject* late = world->CreateObject("Fader");
  late->SetActive(false);
  auto* fader = late->AddComponent<game::BGMFader>();
  fader->is_static_bgm = true;
  fader->bgm_fade_duration = 0;
  fader->fade_curve = engine::Curve::Linear(0, 0.2f, 1, 0.2f);
  late->SetActive(true);
  world->RunFrames(1);
  EXPECT_FLOAT_EQ(music[1]->Source()->Volume(), 0.2f) << "the fade reaches the last one";
  EXPECT_FLOAT_EQ(music[0]->Source()->Volume(), 1.0f);
  world->Destroy(&music[1]->object());
  world->RunFrames(1);
  EXPECT_EQ(game::StaticBGM::Instance(*world), nullptr);
  EXPECT_EQ(world.log.Errors(), 0);
}

class ActiveSoundGameTest : public SndTest {
 protected:
  game::ActiveSoundGame* Make(bool battle_only, float delay) {
    engine::SceneObject* o = world->CreateObject("Effect");
    o->SetActive(false);
    auto* c = o->AddComponent<game::ActiveSoundGame>();
    c->sound_id = 1007;
    c->channel = CH::ENVIRONMENTAL;
    c->delay = delay;
    c->is_battle_only = battle_only;
    return c;
  }
  // What a battle scene publishes as it changes state.
  void SetBattleState(game::BattleState::STATE s) { world->State<game::BattleState>().state = s; }
};

TEST_F(ActiveSoundGameTest, DelayedPlayDuringABattleHappensEvenAfterItLeftControlable) {
  SetBattleState(game::BattleState::STATE::CONTROLABLE);
  auto* c = Make(true, 0.5f);
  c->object().SetActive(true);
  SetBattleState(game::BattleState::STATE::TIMEUP);
  world->RunFrames(29);
  EXPECT_FALSE(Source(CH::ENVIRONMENTAL)->IsPlaying());
  world->RunFrames(3);
  EXPECT_TRUE(Source(CH::ENVIRONMENTAL)->IsPlaying());
}

TEST_F(ActiveSoundGameTest, BattleOnlySoundStaysSilentOutsideABattleOtherwisePlaysAnywhere) {
  Make(true, 0)->object().SetActive(true);
  world->RunFrames(2);
  EXPECT_FALSE(Source(CH::ENVIRONMENTAL)->IsPlaying()) << "no battle scene";
  auto* anywhere = Make(false, 0);
  anywhere->object().SetActive(true);
  world->RunFrames(1);
  EXPECT_TRUE(Source(CH::ENVIRONMENTAL)->IsPlaying());
}

TEST_F(SndTest, SEPlayerAndActiveSoundPlayTheirOwnClipOnEveryEnabling) {
  engine::SceneObject* o = world->CreateObject("Pooled");
  o->SetActive(false);
  auto* se = o->AddComponent<game::SEPlayer>();
  se->sound = "Sounds/se_a";
  se->delay = 0.25f;
  auto* ambient = o->AddComponent<game::ActiveSound>();
  ambient->sound = "Sounds/se_b";
  Snd::SetMasterVolume(*world, 0);
  for (int round = 1; round <= 2; ++round) {
    o->SetActive(true);
    EXPECT_EQ(ambient->Source()->PlayCount(), round) << "at once";
    world->RunFrames(14);
    EXPECT_EQ(se->Source()->PlayCount(), round - 1);
    world->RunFrames(2);
    EXPECT_EQ(se->Source()->PlayCount(), round) << "a quarter second of game time later";
    EXPECT_FLOAT_EQ(se->Source()->Volume(), 1.0f) << "no master volume";
    o->SetActive(false);
  }
}

}  // namespace
