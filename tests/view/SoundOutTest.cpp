#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRender.h"
#include "engine/core/SceneObject.h"
#include "engine/view/SoundOut.h"
#include "game/frame/SceneControl.h"
#include "tests/support/TestWorld.h"

namespace {

double Rms(const std::vector<float>& v) {
  double sum = 0;
  for (const float s : v) sum += static_cast<double>(s) * s;
  return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
}

// The game's first second from its first scene, on SDL's dummy sound driver
// (it takes samples at the device's pace and plays them nowhere).
TEST(SoundOut, TitleMusicReachesTheDeviceAndIsNotSilent) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::GameWorld world;
  engine::SoundOut sound(*world, /*max_queue_seconds=*/5.0);
  ASSERT_TRUE(sound.ok());
  EXPECT_EQ(sound.driver(), "dummy");
  world->LoadSceneAsync(std::string(game::SceneControl::sceneName[0]));
  world->RunFrames(60);
  EXPECT_TRUE(world.log.Contains("Sounds/bgm_01_title"));
  // 60 frames of 1/60 s at 48000 frames a second.
  EXPECT_EQ(sound.FramesQueued(), 48000);
  EXPECT_GT(sound.Peak(), 0.05f);
  EXPECT_GT(sound.Rms(), 0.005);
  EXPECT_LE(sound.Peak(), 1.0f);
}

TEST(SoundOut, DeviceThatCannotOpenIsLoggedOnceAndTheGameRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing_support::GameWorld world;
  engine::SoundOut sound(*world);
  EXPECT_FALSE(sound.ok());
  world->LoadSceneAsync(std::string(game::SceneControl::sceneName[0]));
  world->RunFrames(30);
  EXPECT_EQ(world->time().frame_count, 30);
  EXPECT_EQ(sound.FramesQueued(), 0);
  EXPECT_EQ(world.log.Warnings(), 1);
  EXPECT_TRUE(world.log.Contains("running silent"));
}

// A wave clip plays its own samples, scaled by the source's volume; a paused
// source adds nothing; mixing changes no source's state.
TEST(SoundRender, WaveOneShotPlaysItsSamplesAtItsVolume) {
  testing_support::GameWorld world;
  engine::SceneObject* o = world->CreateObject("Speaker");
  auto* source = o->AddComponent<engine::AudioSource>();
  const engine::AudioClipRef clip = world->State<engine::AudioClips>().Load("Sounds/se_1020_hit");
  ASSERT_TRUE(clip && clip->bits_per_sample > 0);
  source->PlayOneShot(clip);
  world->RunFrames(3);
  const double position = source->OneShots().at(0).position;
  engine::SoundRender render(*world, 48000);
  std::vector<float> full(800 * 2, 0.0f), half(800 * 2, 0.0f), paused(800 * 2, 0.0f);
  render.Mix(full.data(), 800);
  source->SetVolume(0.5f);
  render.Mix(half.data(), 800);
  source->Pause();
  render.Mix(paused.data(), 800);
  EXPECT_GT(Rms(full), 0.01);
  EXPECT_NEAR(Rms(half), Rms(full) / 2, 1e-4);
  EXPECT_EQ(Rms(paused), 0.0);
  EXPECT_EQ(source->OneShots().at(0).position, position);
  // On scaled time under time scale 0 the voice stands still: nothing is heard.
  source->UnPause();
  source->scaled_time = true;
  world->SetTimeScale(0);
  world->RunFrames(1);
  std::vector<float> frozen(800 * 2, 0.0f);
  render.Mix(frozen.data(), 800);
  EXPECT_EQ(Rms(frozen), 0.0);
  EXPECT_EQ(world.log.Warnings(), 0);
}

}  // namespace
