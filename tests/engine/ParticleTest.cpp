#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using engine::ParticleSystem;
using engine::ParticleSystems;
using testing_support::TestWorld;

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() { engine::RegisterEngineTypes(world->types()); }
  // A hit effect as a designer places it: bursts only, half a second each.
  ParticleSystem* Make(
      const std::string& fields = R"("lifetime": 0.5, "emission": false, "play_on_awake": false)",
      engine::SceneObject* parent = nullptr) {
    const std::string text =
        R"({"name": "Effect", "transform": {"position": [1, 2, 0]}, "components": [{"type": "ParticleSystem", )" +
        fields + "}]}";
    engine::SceneObject* o = world->Instantiate(nlohmann::json::parse(text), "test", parent);
    return o ? o->GetComponent<ParticleSystem>() : nullptr;
  }
  bool Shown(const ParticleSystem* p) {
    const auto& shown = world->State<ParticleSystems>().Shown();
    return std::find(shown.begin(), shown.end(), p) != shown.end();
  }
  TestWorld world;
};

TEST_F(ParticleTest, BurstsLiveTheirLifetimeInFramesOfScaledTime) {
  ParticleSystem* p = Make();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(world.log.Errors(), 0);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FALSE(p->IsAlive());
  EXPECT_EQ(p->Emit(3), 3);
  EXPECT_TRUE(p->IsAlive()) << "particles alive without emission";
  struct Step {
    int frames;
    int emit;  // burst after those frames
    int count;
  } steps[] = {{10, 2, 5}, {19, 0, 5}, {1, 0, 2}, {9, 0, 2}, {1, 0, 0}};
  for (const Step& s : steps) {
    world->RunFrames(s.frames);
    if (s.emit > 0) p->Emit(s.emit);
    EXPECT_EQ(p->ParticleCount(), s.count) << "at frame " << world->time().frame_count;
  }
  EXPECT_FALSE(p->IsAlive());

  p->Emit(4);
  world->SetTimeScale(0);
  world->RunFrames(60);
  EXPECT_EQ(p->ParticleCount(), 4) << "time scale 0 stands still";
  world->SetTimeScale(0.5f);
  world->RunFrames(59);
  EXPECT_EQ(p->ParticleCount(), 4);
  world->RunFrames(1);
  EXPECT_EQ(p->ParticleCount(), 0) << "half speed: 60 frames for half a second";
}

TEST_F(ParticleTest, UnscaledSystemsAgeAndEmitByRealTimeUnderAnyTimeScale) {
  ParticleSystem* real =
      Make(R"("lifetime": 0.5, "emission": false, "play_on_awake": false, "unscaled_time": true)");
  ParticleSystem* scaled = Make();
  ASSERT_NE(real, nullptr);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(world.log.Errors(), 0);
  for (float scale : {0.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    world->SetTimeScale(scale);
    real->Emit(3);
    world->RunFrames(29);
    EXPECT_EQ(real->ParticleCount(), 3);
    world->RunFrames(1);
    EXPECT_EQ(real->ParticleCount(), 0) << "half a second of real time, whatever the scale";
  }
  world->SetTimeScale(0);
  scaled->Emit(2);
  real->emission = true;
  real->rate = 60;
  real->Play();
  world->RunFrames(10);
  EXPECT_EQ(real->ParticleCount(), 10) << "the rate emits under the pause";
  EXPECT_EQ(scaled->ParticleCount(), 2) << "a scaled system stands still beside it";
}

TEST_F(ParticleTest, RateEmitsWhilePlayingWithEmissionOn) {
  struct Case {
    float rate;
    float lifetime;
    bool emission;
    bool play;
    int frames;
    int count;
  } cases[] = {
      {60, 1, true, true, 30, 30},  {60, 1, true, true, 120, 60}, {30, 1, true, true, 60, 30},
      {10, 10, true, true, 60, 10}, {60, 0, true, true, 30, 1},   {6000, 1, true, true, 10, 100},
      {60, 1, false, true, 30, 0},  {60, 1, true, false, 30, 0},  {0, 1, true, true, 30, 0},
      {-5, 1, true, true, 30, 0},
  };
  for (const Case& c : cases) {
    const std::string fields =
        "\"rate\": " + std::to_string(c.rate) + ", \"lifetime\": " + std::to_string(c.lifetime) +
        ", \"emission\": " + (c.emission ? "true" : "false") +
        ", \"play_on_awake\": " + (c.play ? "true" : "false") + ", \"max_particles\": 100";
    ParticleSystem* p = Make(fields);
    world->RunFrames(c.frames);
    EXPECT_EQ(p->ParticleCount(), c.count) << fields << ", " << c.frames << " frames";
    EXPECT_EQ(p->IsEmitting(), c.emission && c.play && c.rate > 0) << fields;
    world->DestroyNow(&p->object());
  }
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndClearEndsThem) {
  ParticleSystem* p = Make(R"("rate": 60, "lifetime": 0.5)");
  EXPECT_TRUE(p->IsPlaying()) << "plays on awake by default";
  world->RunFrames(30);
  EXPECT_EQ(p->ParticleCount(), 30);
  p->Stop();
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_TRUE(p->IsAlive());
  world->RunFrames(10);
  EXPECT_EQ(p->ParticleCount(), 20);
  world->RunFrames(20);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());

  p->Play();
  EXPECT_TRUE(p->IsAlive()) << "an emitting system is alive before its first particle";
  world->RunFrames(10);
  EXPECT_EQ(p->ParticleCount(), 10);
  p->emission = false;
  world->RunFrames(5);
  EXPECT_EQ(p->ParticleCount(), 10) << "emission switched off while playing";
  EXPECT_TRUE(p->IsPlaying());
  p->Stop(true);
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleTest, LiveParticlesStayUnderTheirCapAndBadCountsAreLogged) {
  ParticleSystem* p = Make(R"("lifetime": 1, "emission": false, "max_particles": 8)");
  EXPECT_EQ(p->Emit(5), 5);
  EXPECT_EQ(p->Emit(5), 3);
  EXPECT_EQ(p->Emit(1), 0);
  EXPECT_EQ(p->ParticleCount(), 8);
  EXPECT_EQ(p->Emit(-2), 0);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "ParticleSystem on 'Effect': emit of -2 refused"));
  world->RunFrames(60);
  EXPECT_EQ(p->Emit(8), 8) << "room again once the first ones died";

  struct Case {
    const char* fields;
    const char* error;
    int room;
  } cases[] = {
      {R"("max_particles": -5)", "max_particles -5 is outside 0..100000; 0 used", 0},
      {R"("max_particles": 1000000)", "max_particles 1000000 is outside 0..100000; 100000 used", 100000},
  };
  for (const Case& c : cases) {
    world.log.Clear();
    ParticleSystem* bad = Make(c.fields);
    EXPECT_TRUE(
        world.log.Contains(engine::LogLevel::Error, std::string("ParticleSystem on 'Effect': ") + c.error))
        << c.fields;
    EXPECT_EQ(bad->Emit(200000), c.room) << c.fields;
    world->DestroyNow(&bad->object());
  }
}

TEST_F(ParticleTest, OnlyActiveEnabledSystemsAreShownAndStepAtTheirWorldPosition) {
  engine::SceneObject* parent = world->CreateObject("Field");
  parent->SetLocalPosition({10, 20, 0});
  ParticleSystem* p = Make(R"("lifetime": 0.5, "emission": false, "play_on_awake": false)", parent);
  EXPECT_EQ(p->Position(), (engine::Vec3{11, 22, 0}));
  parent->SetLocalPosition({-5, 0, 0});
  EXPECT_EQ(p->Position(), (engine::Vec3{-4, 2, 0}));
  EXPECT_TRUE(Shown(p));

  p->Emit(3);
  parent->SetActive(false);
  EXPECT_FALSE(Shown(p));
  world->RunFrames(60);
  EXPECT_EQ(p->ParticleCount(), 3) << "a hidden system stands still";
  parent->SetActive(true);
  p->SetEnabled(false);
  EXPECT_FALSE(Shown(p));
  p->SetEnabled(true);
  world->RunFrames(30);
  EXPECT_EQ(p->ParticleCount(), 0);
  world->Destroy(parent);
  world->RunFrames(1);
  EXPECT_TRUE(world->State<ParticleSystems>().Shown().empty());
}

TEST_F(ParticleTest, DesignersPlayStopAndEmit) {
  ParticleSystem* p = Make();
  const engine::ComponentType* type = world->types().Find("ParticleSystem");
  ASSERT_NE(type, nullptr);
  type->FindAction("Emit")->run(*p, "4");
  EXPECT_EQ(p->ParticleCount(), 4);
  type->FindAction("Play")->run(*p, "");
  EXPECT_TRUE(p->IsPlaying());
  type->FindAction("Stop")->run(*p, "");
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->ParticleCount(), 4);
}

}  // namespace
