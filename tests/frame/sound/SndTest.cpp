#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/frame/sound/Snd.h"
#include "tests/frame/sound/SndTestSupport.h"

using engine::AudioSource;
using game::Snd;
using CH = game::Snd::CH;

namespace {

using snd_test::kCurvedHalf;
using snd_test::SndTest;

TEST_F(SndTest, EveryChannelIsBoundToItsObjectsSource) {
  for (int i = 0; i < Snd::kChannelCount; ++i) {
    EXPECT_EQ(Source(static_cast<CH>(i)),
              world->Find("AppBase/sound/ch" + std::to_string(i))->GetComponent<AudioSource>());
    EXPECT_FLOAT_EQ(snd->Player(static_cast<CH>(i)).volume(), 1.0f);
  }
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(SndTest, PlayByIdLandsOnItsChannelOnTheNextFrameWithTheCurvedMaster) {
  Snd::SetMasterVolumeBGM(*world, 0.5f);
  EXPECT_FLOAT_EQ(snd->MasterVolumeBGM(), kCurvedHalf);
  EXPECT_FLOAT_EQ(snd->MasterVolumeSE(), 1.0f);
  Snd::Play(*world, 1, CH::BGM, true, 0.8f);
  AudioSource* src = Source(CH::BGM);
  EXPECT_FALSE(src->IsPlaying()) << "queued, not played inside the call";
  world->RunFrames(1);
  ASSERT_TRUE(src->IsPlaying());
  EXPECT_EQ(src->Clip()->name, "Sounds/bgm_test");
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 0.8f);
  EXPECT_FLOAT_EQ(snd->Player(CH::BGM).mst_vol(), kCurvedHalf);
  EXPECT_FLOAT_EQ(src->Volume(), 0.8f * kCurvedHalf);
  EXPECT_TRUE(snd->Queue().empty());
}

TEST_F(SndTest, EffectChannelsTakeTheEffectsMasterAndOneShotsOverlap) {
  Snd::SetMasterVolumeSE(*world, 0.5f);
  Snd::Play(*world, 1006, CH::SE_ONESHOT, false, 0.5f);
  Snd::Play(*world, 1007, CH::SE_ONESHOT);
  Snd::Play(*world, 1, CH::SERIF);
  world->RunFrames(1);
  const auto& shots = Source(CH::SE_ONESHOT)->OneShots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_FLOAT_EQ(shots[0].volume_scale, 0.5f * kCurvedHalf);
  EXPECT_FLOAT_EQ(shots[1].volume_scale, kCurvedHalf);
  EXPECT_FLOAT_EQ(Source(CH::SERIF)->Volume(), kCurvedHalf);
  EXPECT_FALSE(Source(CH::SERIF)->loop);
}

TEST_F(SndTest, SecondPlayOfAnIdInOneFrameIsDroppedOnAnyChannel) {
  for (CH second : {CH::SE_ONESHOT, CH::ENVIRONMENTAL}) {
    Snd::Play(*world, 1006, CH::SE_ONESHOT);
    Snd::Play(*world, 1006, second);
    EXPECT_EQ(snd->Queue().size(), 1u);
    world->RunFrames(1);
    EXPECT_FALSE(Source(CH::ENVIRONMENTAL)->IsPlaying());
  }
  EXPECT_EQ(Source(CH::SE_ONESHOT)->PlayCount(), 2) << "one play in each of the two frames";
}

TEST_F(SndTest, ChannelTenNegativeChannelsAndIdsWithoutARowAreIgnored) {
  Snd::Play(*world, 1, CH::MAX);
  Snd::Play(*world, 1, static_cast<CH>(-1));
  Snd::Play(*world, 424242, CH::BGM);
  Snd::Stop(*world, CH::MAX);
  Snd::Pause(*world, static_cast<CH>(-3));
  Snd::SetVolume(*world, static_cast<CH>(11), 0.5f);
  Snd::Fade(*world, CH::MAX, -0.1f, true);
  EXPECT_TRUE(snd->Queue().empty());
  EXPECT_FALSE(snd->IsLoading(1));
  EXPECT_FALSE(snd->HasClip(1)) << "a refused play loads nothing";
  world->RunFrames(1);
  for (int i = 0; i < Snd::kChannelCount; ++i) EXPECT_FALSE(Source(static_cast<CH>(i))->IsPlaying());
  EXPECT_EQ(world.log.Errors() + world.log.Warnings(), 0) << "dropped silently";
}

TEST_F(SndTest, ClipFoundNowhereIsLoggedOnceAndItsPlaysDroppedForTheRun) {
  for (int i = 0; i < 3; ++i) {
    Snd::Play(*world, 1099, CH::SE_ONESHOT);
    world->RunFrames(1);
  }
  int lines = 0;
  for (const auto& e : world.log.Entries()) lines += e.line.find("'nowhere'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "sound 1099"));
  EXPECT_TRUE(snd->IsLoading(1099));
  EXPECT_EQ(Source(CH::SE_ONESHOT)->PlayCount(), 0);
}

TEST_F(SndTest, FallingFadeReachesZeroOverItsFramesAndStopsWhenAsked) {
  for (bool is_stop : {true, false}) {
    Snd::Play(*world, 1, CH::BGM, true);
    world->RunFrames(1);
    Snd::Fade(*world, CH::BGM, -0.02f, is_stop);
    world->RunFrames(45);
    EXPECT_NEAR(snd->Player(CH::BGM).volume(), 0.1f, 1e-4);
    EXPECT_EQ(snd->Player(CH::BGM).state(), game::SoundPlayer::STATE::FADE);
    world->RunFrames(6);  // about 50 steps of 0.02
    EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), 0.0f);
    EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), 0.0f);
    EXPECT_EQ(snd->Player(CH::BGM).state(), game::SoundPlayer::STATE::NORMAL);
    EXPECT_EQ(Source(CH::BGM)->IsPlaying(), !is_stop) << "is_stop " << is_stop;
  }
}

TEST_F(SndTest, RisingFadeStopsAtItsTarget) {
  Snd::Play(*world, 1, CH::BGM, true);
  Snd::SetVolume(*world, CH::BGM, 0);
  Snd::Fade(*world, CH::BGM, 0.25f, 0.6f, true);
  const float expected[] = {0.25f, 0.5f, 0.6f, 0.6f};
  for (float v : expected) {
    world->RunFrames(1);
    EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), v);
  }
  EXPECT_TRUE(Source(CH::BGM)->IsPlaying()) << "a rising fade never stops the channel";
}

TEST_F(SndTest, SetVolumeIsClampedAndScaledByTheMaster) {
  Snd::SetMasterVolumeBGM(*world, 0.5f);
  Snd::Play(*world, 1, CH::BGM, true);
  const struct { float asked, kept; } cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
  for (const auto& c : cases) {
    Snd::SetVolume(*world, CH::BGM, c.asked);
    world->RunFrames(1);
    EXPECT_FLOAT_EQ(snd->Player(CH::BGM).volume(), c.kept) << c.asked;
    EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), c.kept * kCurvedHalf) << c.asked;
  }
}

TEST_F(SndTest, MasterVolumesApplyAtOnceToTheirChannelsOnly) {
  Snd::Play(*world, 1, CH::BGM, true);
  Snd::Play(*world, 1007, CH::ENVIRONMENTAL, true);
  world->RunFrames(1);
  Snd::SetMasterVolumeBGM(*world, 0.5f);
  EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), kCurvedHalf) << "no frame needed";
  EXPECT_FLOAT_EQ(Source(CH::ENVIRONMENTAL)->Volume(), 1.0f);
  Snd::SetMasterVolumeSE(*world, 0.0f);
  EXPECT_FLOAT_EQ(Source(CH::ENVIRONMENTAL)->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), kCurvedHalf);
  Snd::SetMasterVolume(*world, 2.0f);  // clamped to 1, the curve's end
  EXPECT_FLOAT_EQ(snd->MasterVolumeBGM(), 1.0f);
  EXPECT_FLOAT_EQ(Source(CH::BGM)->Volume(), 1.0f);
  EXPECT_FLOAT_EQ(Source(CH::ENVIRONMENTAL)->Volume(), 1.0f);
}

TEST_F(SndTest, PauseThenPlayStartsTheNewClipAndNothingResumes) {
  Snd::Play(*world, 1, CH::BGM, true);
  world->RunFrames(10);
  Snd::Pause(*world, CH::BGM);
  world->RunFrames(1);
  EXPECT_TRUE(Source(CH::BGM)->IsPaused());
  Snd::Play(*world, 1007, CH::BGM);
  world->RunFrames(1);
  EXPECT_TRUE(Source(CH::BGM)->IsPlaying());
  EXPECT_FALSE(Source(CH::BGM)->IsPaused());
  EXPECT_EQ(Source(CH::BGM)->Clip()->name, "Sounds/se_b");
  EXPECT_EQ(Source(CH::BGM)->Time(), 0.0) << "started from its beginning";
}

TEST_F(SndTest, StopAllStopsEveryChannel) {
  Snd::Play(*world, 1, CH::BGM, true);
  Snd::Play(*world, 1007, CH::CURSORHOLD_SWORD, true);
  world->RunFrames(1);
  Snd::Stop(*world);
  EXPECT_EQ(snd->Queue().size(), 10u);
  world->RunFrames(1);
  EXPECT_FALSE(Source(CH::BGM)->IsPlaying());
  EXPECT_FALSE(Source(CH::CURSORHOLD_SWORD)->IsPlaying());
}

// Asks for music from its Update, which runs after the manager's.
class LateRequester : public engine::Component {
 public:
  bool armed = false;
  void Update() override {
    if (!armed) return;
    armed = false;
    Snd::Play(world(), 1, CH::BGM);
  }
};

TEST_F(SndTest, PlayAskedAfterTheManagersUpdateTakesEffectOnTheNextFrame) {
  auto* late = world->CreateObject("Late")->AddComponent<LateRequester>();
  world->RunFrames(1);
  late->armed = true;
  world->RunFrames(1);
  EXPECT_FALSE(Source(CH::BGM)->IsPlaying());
  EXPECT_EQ(snd->Queue().size(), 1u);
  world->RunFrames(1);
  EXPECT_TRUE(Source(CH::BGM)->IsPlaying());
}

}  // namespace
