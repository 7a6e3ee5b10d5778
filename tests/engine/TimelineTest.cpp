#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/resource/Resources.h"
#include "engine/resource/Template.h"
#include "engine/timeline/AudioTimeline.h"
#include "engine/timeline/Timeline.h"
#include "tests/support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// A timeline as a designer places it: an effect object on from 0.5 s to
// 1.0 s, a component enabled from 0 to 0.25 s, one span naming a missing
// object, and an event that hides the flag object at 0.75 s.
constexpr const char* kTimeline = R"({"name": "Skill", "components": [{"type": "Timeline", "duration": 1.5,
    "spans": [{"target": "Effect", "start": 0.5, "end": 1.0},
              {"target": "Shaker", "component": "Animator", "start": 0, "end": 0.25},
              {"target": "Missing", "start": 0, "end": 1}],
    "events": [{"time": 0.75, "event": {"calls": [{"target": "Flag", "method": "SetActive", "arg": "false"}]}}]}],
  "children": [{"name": "Effect"}, {"name": "Shaker", "components": [{"type": "Animator"}]}, {"name": "Flag"}]})";

class TimelineTest : public ::testing::Test {
 protected:
  TimelineTest() { engine::RegisterEngineTypes(world->types()); }
  TestWorld world;
};

TEST_F(TimelineTest, SpansAreOnFromStartToBeforeEndAndEventsRunOnce) {
  auto tmpl =
      std::make_shared<engine::Template>(engine::Template{"test/Skill", nlohmann::json::parse(kTimeline)});
  engine::SceneObject* root = world->InstantiateTemplate(tmpl);
  ASSERT_NE(root, nullptr);
  world->RunFrames(1);
  auto* tl = root->GetComponent<engine::Timeline>();
  ASSERT_NE(tl, nullptr);
  // The missing span is logged with its source and path and left out.
  EXPECT_EQ(tl->BoundSpanCount(), 2u);
  ASSERT_EQ(world.log.Errors(), 1);
  EXPECT_NE(world.log.Entries().back().line.find("'Missing'"), std::string::npos);
  EXPECT_NE(world.log.Entries().back().line.find("test/Skill"), std::string::npos);

  engine::SceneObject* effect = root->Find("Effect");
  engine::SceneObject* flag = root->Find("Flag");
  auto* shaker = root->Find("Shaker")->GetComponent<engine::Animator>();
  // Put in their state for 0 when the timeline starts.
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_TRUE(shaker->enabled());

  struct Case {
    double t;
    bool effect_on, shaker_on, flag_on;
  };
  for (const Case c :
       {Case{0.25, false, false, true}, Case{0.5, true, false, true}, Case{0.75, true, false, false},
        Case{0.9999, true, false, false}, Case{1.0, false, false, false}}) {
    tl->Evaluate(c.t);
    EXPECT_EQ(effect->activeSelf(), c.effect_on) << c.t;
    EXPECT_EQ(shaker->enabled(), c.shaker_on) << c.t;
    EXPECT_EQ(flag->activeSelf(), c.flag_on) << c.t;
  }
  // The event has run; shown again, the flag stays until the time is reached anew.
  flag->SetActive(true);
  tl->Evaluate(1.2);
  EXPECT_TRUE(flag->activeSelf());
  tl->Evaluate(0.1);
  tl->Evaluate(0.8);
  EXPECT_FALSE(flag->activeSelf());
}

TEST_F(TimelineTest, StopRaisesTheStoppedEventOnce) {
  engine::SceneObject* root = world->Instantiate(nlohmann::json::parse(kTimeline), "test/Skill");
  auto* tl = root->GetComponent<engine::Timeline>();
  int stops = 0;
  tl->stopped.AddListener([&] { ++stops; });
  EXPECT_FALSE(tl->IsStopped());
  tl->Stop();
  tl->Stop();
  EXPECT_TRUE(tl->IsStopped());
  EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, AudioTimelineRunsOnScaledFrameTimeWithItsSpeed) {
  engine::SceneObject* root = world->Instantiate(
      nlohmann::json::parse(R"({"name": "Sound", "components": [{"type": "AudioTimeline", "duration": 1.0,
        "cues": [{"time": 0, "sound_id": 1008, "channel": 2}, {"time": 0.5, "sound_id": 1118, "channel": 6}]}]})"),
      "test/Sound");
  auto* a = root->GetComponent<engine::AudioTimeline>();
  ASSERT_NE(a, nullptr);
  std::vector<int> played;
  a->SetCuePlayer([&](const engine::AudioCue& c) { played.push_back(c.sound_id * 10 + c.channel); });
  a->Play();
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(played, (std::vector<int>{10082}));

  // Speed 0 holds it: still playing, no time passes.
  a->SetSpeed(0);
  world->RunFrames(60);
  EXPECT_EQ(a->Time(), 0);
  EXPECT_TRUE(a->IsPlaying());
  // Time scale 0 holds it as well.
  a->SetSpeed(1);
  world->SetTimeScale(0);
  world->RunFrames(30);
  EXPECT_EQ(a->Time(), 0);
  world->SetTimeScale(1);
  world->RunFrames(31);
  EXPECT_EQ(played, (std::vector<int>{10082, 11186}));
  world->RunFrames(40);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_EQ(a->CuesPlayed(), 2);
}

}  // namespace
