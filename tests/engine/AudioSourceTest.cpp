#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "tests/support/TestWorld.h"

using engine::AudioClips;
using engine::AudioSource;
using testing_support::TestWorld;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  void Write(const std::string& rel, const std::string& bytes) {
    auto p = world->resources().Root() / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void CopyFixture(const std::string& fixture, const std::string& rel) {
    std::ifstream in(std::filesystem::path(TEST_FIXTURE_DIR) / fixture, std::ios::binary);
    Write(rel, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  AudioSource* MakeSource(const std::string& clip_json_length = "1.0") {
    Write("Sounds/tone.json", R"({"length": )" + clip_json_length + "}");
    auto* src = world->CreateObject("Speaker")->AddComponent<AudioSource>();
    src->SetClip(world->State<AudioClips>().Load("Sounds/tone"));
    return src;
  }
  TestWorld world;
};

TEST_F(AudioSourceTest, WaveClipLengthComesFromItsHeader) {
  // 400 one-byte mono frames at 8000 per second: 50 ms.
  CopyFixture("wave/one_loop.wav", "Sounds/loop.wav");
  auto clip = world->State<AudioClips>().Load("Sounds/loop");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frequency, 8000);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->samples, 400);
  EXPECT_DOUBLE_EQ(clip->length, 0.05);
  EXPECT_EQ(clip->name, "Sounds/loop");
}

TEST_F(AudioSourceTest, ClipsAreCachedMissingOnesAreNullAndBrokenOnesLogged) {
  Write("Sounds/desc.json", R"({"length": 2.5, "frequency": 22050, "channels": 1})");
  CopyFixture("wave/overrun.wav", "Sounds/broken.wav");
  auto& clips = world->State<AudioClips>();
  auto a = clips.Load("Sounds/desc");
  ASSERT_TRUE(a);
  EXPECT_DOUBLE_EQ(a->length, 2.5);
  EXPECT_EQ(a->frequency, 22050);
  EXPECT_EQ(clips.Load("Sounds/desc"), a) << "served from the cache";
  EXPECT_EQ(clips.Load("Sounds/none"), nullptr);
  EXPECT_EQ(world.log.Errors(), 0) << "a clip that is not there is not an error of the cache";
  EXPECT_EQ(clips.Load("Sounds/broken"), nullptr);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "audio clip Sounds/broken: chunk 'data'"));
  EXPECT_EQ(clips.ReleaseUnused(), 0) << "a is still held";
  a.reset();
  EXPECT_EQ(clips.ReleaseUnused(), 1);
  EXPECT_FALSE(clips.IsCached("Sounds/desc"));
}

TEST_F(AudioSourceTest, DescriptionsWithoutAValidLengthAreRefused) {
  for (const char* text :
       {R"({})", R"({"length": -1})", R"({"length": "long"})", R"([1])", R"({"length": 1, "channels": 0})"}) {
    std::string error;
    EXPECT_FALSE(engine::ParseClipDescription(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST_F(AudioSourceTest, MainVoiceAdvancesByRealTimeAndEndsAtTheClipsEnd) {
  AudioSource* src = MakeSource("0.09");
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  world->RunFrames(1);
  EXPECT_NEAR(src->Time(), 1.0 / 60, 1e-9);
  world->SetTimeScale(0);
  world->RunFrames(2);
  EXPECT_NEAR(src->Time(), 3.0 / 60, 1e-9) << "real time runs under time scale 0";
  world->RunFrames(3);
  EXPECT_FALSE(src->IsPlaying()) << "0.1 s have passed";
  EXPECT_EQ(src->Time(), 0);
}

TEST_F(AudioSourceTest, ScaledSourceStandsStillUnderTimeScaleZeroAndLoopWraps) {
  AudioSource* src = MakeSource("0.045");
  src->scaled_time = true;
  src->loop = true;
  src->Play();
  world->SetTimeScale(0);
  world->RunFrames(5);
  EXPECT_EQ(src->Time(), 0);
  world->SetTimeScale(1);
  world->RunFrames(4);  // 4/60 s = 0.0667 s into a 0.045 s clip
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->Time(), 4.0 / 60 - 0.045, 1e-9);
}

TEST_F(AudioSourceTest, OneShotsOverlapPauseHoldsAndStopEndsAll) {
  AudioSource* src = MakeSource("1.0");
  src->SetVolume(1.5f);
  EXPECT_FLOAT_EQ(src->Volume(), 1.0f) << "levels are clamped";
  src->PlayOneShot(src->Clip(), 0.5f);
  src->PlayOneShot(src->Clip(), 0.25f);
  ASSERT_EQ(src->OneShots().size(), 2u);
  EXPECT_FLOAT_EQ(src->OneShots()[1].volume_scale, 0.25f);
  EXPECT_FALSE(src->MainVoiceActive());
  EXPECT_TRUE(src->IsPlaying());
  world->RunFrames(1);
  src->Pause();
  EXPECT_FALSE(src->IsPlaying());
  world->RunFrames(3);
  EXPECT_NEAR(src->OneShots()[0].position, 1.0 / 60, 1e-9) << "a paused voice holds its place";
  src->UnPause();
  world->RunFrames(1);
  EXPECT_NEAR(src->OneShots()[0].position, 2.0 / 60, 1e-9);
  src->Stop();
  EXPECT_TRUE(src->OneShots().empty());
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(src->PlayCount(), 2);
}

TEST_F(AudioSourceTest, HidingTheObjectStopsItAndAnInactiveSourceDoesNotStart) {
  AudioSource* src = MakeSource("1.0");
  src->Play();
  src->object().SetActive(false);
  EXPECT_FALSE(src->IsPlaying());
  src->Play();
  EXPECT_FALSE(src->IsPlaying());
  src->object().SetActive(true);
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
}

TEST_F(AudioSourceTest, TemplateSourceLoadsItsClipAndPlaysOnAwake) {
  engine::RegisterEngineTypes(world->types());
  Write("Sounds/tone.json", R"({"length": 3})");
  auto tree = nlohmann::json::parse(
      R"({"name":"Jukebox","components":[{"type":"AudioSource","clip":"Sounds/tone","loop":true,"volume":0.5,"play_on_awake":true}]})");
  auto* src = world->Instantiate(tree, "test")->GetComponent<AudioSource>();
  ASSERT_NE(src, nullptr);
  ASSERT_TRUE(src->Clip());
  EXPECT_DOUBLE_EQ(src->Clip()->length, 3.0);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(src->Volume(), 0.5f);
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
