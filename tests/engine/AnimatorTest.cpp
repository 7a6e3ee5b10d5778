#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestWorld.h"

using engine::Animator;
using engine::Animators;
using testing_support::TestWorld;

namespace {

// A model as a designer places it: one player with a looping idle, a
// one-pass damage motion, an instant blink and a short looping spin.
constexpr const char* kModel = R"({"name": "Model", "components": [{"type": "Animator",
    "default_state": "Idle", "states": [
      {"name": "Idle", "length": 1.0, "loop": true},
      {"name": "Damage", "length": 0.5},
      {"name": "Blink", "length": 0},
      {"name": "Spin", "length": 0.25, "loop": true}]}]})";

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() { engine::RegisterEngineTypes(world->types()); }
  Animator* Make(const std::string& text = kModel) {
    engine::SceneObject* o = world->Instantiate(nlohmann::json::parse(text), "test");
    return o ? o->GetComponent<Animator>() : nullptr;
  }
  TestWorld world;
};

// Calls for a follow-up the way a model's controller does: each frame, once
// the motion has played through (normalised time 1), the next one starts.
struct FollowUp : engine::Component {
  Animator* player = nullptr;
  std::string next;
  std::int64_t started_frame = -1;
  void Update() override {
    if (started_frame < 0 && player->NormalizedTime() >= 1) {
      player->Play(next);
      started_frame = world().time().frame_count;
    }
  }
};

TEST_F(AnimatorTest, TemplateStatesAreReadableAndTheDefaultPlaysWhenItWakes) {
  Animator* a = Make();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(world.log.Errors(), 0);
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_EQ(a->NormalizedTime(), 0);
  ASSERT_EQ(a->states.size(), 4u);
  const engine::AnimatorState* damage = a->FindState("Damage");
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->length, 0.5);
  EXPECT_FALSE(damage->loop);
  EXPECT_TRUE(a->FindState("Spin")->loop);
  EXPECT_FALSE(a->HasState("Run"));
  EXPECT_TRUE(a->auto_step);
  EXPECT_EQ(a->speed, 1.0f);

  Animator* first = Make(R"({"name": "Other", "components": [{"type": "Animator",
      "states": [{"name": "Walk", "length": 2}, {"name": "Idle", "length": 1}]}]})");
  EXPECT_EQ(first->CurrentState(), "Walk") << "no default state: the first one plays";
  Animator* empty = Make(R"({"name": "Empty", "components": [{"type": "Animator"}]})");
  EXPECT_FALSE(empty->HasCurrentState());
  EXPECT_EQ(empty->CurrentState(), "");
  EXPECT_EQ(empty->NormalizedTime(), 0);
  EXPECT_EQ(world.log.Errors(), 0);
}

TEST_F(AnimatorTest, NormalisedTimeCountsPassesOfLoopingStatesAndStopsAtOneOtherwise) {
  struct Case {
    const char* state;
    double from;
    int frames;
    double expected;
  } cases[] = {
      {"Damage", 0, 15, 0.5},  {"Damage", 0, 30, 1},
      {"Damage", 0, 45, 1},    {"Damage", 0.5, 15, 1},
      {"Damage", 3, 0, 1},     {"Idle", 0, 60, 1},
      {"Idle", 0, 90, 1.5},    {"Idle", 0, 150, 2.5},
      {"Idle", 1.25, 0, 1.25}, {"Idle", -2, 0, 0},
      {"Spin", 0, 60, 4},      {"Blink", 0, 0, 1},
      {"Blink", 0, 10, 1},     {"Idle", std::nan(""), 6, 0.1},
  };
  for (const Case& c : cases) {
    Animator* a = Make();
    ASSERT_TRUE(a->Play(c.state, c.from));
    world->RunFrames(c.frames);
    const std::string what = std::string(c.state) + " from " + std::to_string(c.from) + " after " +
                             std::to_string(c.frames) + " frames";
    if (c.expected == std::floor(c.expected))
      EXPECT_EQ(a->NormalizedTime(), c.expected) << what << ": a whole pass reads exactly";
    else
      EXPECT_NEAR(a->NormalizedTime(), c.expected, 1e-9) << what;
    EXPECT_EQ(a->CurrentState(), c.state) << what;
    world->DestroyNow(&a->object());
  }
}

// A follow-up waits for the end of the first pass, and not a frame longer,
// whether the motion loops or not; an instant state has played through at once.
TEST_F(AnimatorTest, AFollowUpStartsWhenTheMotionHasPlayedThroughOnce) {
  struct Case {
    const char* state;
    std::int64_t started_frame;  // frames of 1/60 s: the pass's length, then the next Update
  } cases[] = {{"Damage", 31}, {"Spin", 16}, {"Idle", 61}, {"Blink", 1}};
  for (const Case& c : cases) {
    const std::int64_t start = world->time().frame_count;
    Animator* a = Make();
    a->Play(c.state);
    auto* follow = a->object().AddComponent<FollowUp>();
    follow->player = a;
    follow->next = "Idle";
    world->RunFrames(80);
    EXPECT_EQ(follow->started_frame - start, c.started_frame) << c.state;
    EXPECT_EQ(a->CurrentState(), "Idle");
    world->DestroyNow(&a->object());
  }
}

TEST_F(AnimatorTest, SpeedAndTimeScaleScaleTheStepAndZeroFreezes) {
  struct Case {
    float speed;
    float time_scale;
    int frames;
    double expected;  // normalised time of the 1 s looping idle
  } cases[] = {
      {1, 1, 30, 0.5}, {2, 1, 30, 1}, {0.5f, 1, 60, 0.5}, {0, 1, 30, 0},
      {-1, 1, 30, 0},  {1, 0, 30, 0}, {1, 0.5f, 60, 0.5}, {std::nanf(""), 1, 30, 0},
  };
  for (const Case& c : cases) {
    Animator* a = Make();
    a->speed = c.speed;
    world->SetTimeScale(c.time_scale);
    world->RunFrames(c.frames);
    EXPECT_NEAR(a->NormalizedTime(), c.expected, 1e-9) << "speed " << c.speed << ", scale " << c.time_scale;
    world->SetTimeScale(1);
    world->DestroyNow(&a->object());
  }
}

// The way a rig steps its player itself: read a state's length, jump to its
// start with automatic stepping off, then one step of 1/60 s per counted step.
TEST_F(AnimatorTest, WithAutoStepOffOnlyHandStepsMoveIt) {
  Animator* a = Make(R"({"name": "Rig", "components": [{"type": "Animator", "auto_step": false,
      "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Attack", "length": 0.5}]}]})");
  world->RunFrames(20);
  EXPECT_EQ(a->NormalizedTime(), 0) << "frames alone do not step it";
  ASSERT_TRUE(a->Play("Attack", 0));
  EXPECT_EQ(a->CurrentLength(), 0.5);
  EXPECT_FALSE(a->CurrentLoops());
  const int steps = static_cast<int>(a->CurrentLength() * 60);
  for (int i = 0; i < steps - 1; ++i) a->Step(1.0 / 60);
  EXPECT_LT(a->NormalizedTime(), 1);
  a->Step(1.0 / 60);
  EXPECT_EQ(a->NormalizedTime(), 1);
  EXPECT_NEAR(a->StateTime(), 0.5, 1e-12);
  a->Step(1.0 / 60);
  EXPECT_EQ(a->StateTime(), 0.5) << "a non-looping state stops at its end";

  a->speed = 0;
  a->Play("Idle");
  a->Step(0.5);
  EXPECT_EQ(a->NormalizedTime(), 0) << "a hand step is scaled by speed too";

  a->speed = 1;
  for (double bad : {-0.1, std::numeric_limits<double>::infinity(), std::nan("")}) a->Step(bad);
  EXPECT_EQ(a->NormalizedTime(), 0);
  EXPECT_EQ(world.log.Errors(), 3);
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "Animator on 'Rig': step of -0.1"));
}

TEST_F(AnimatorTest, AnUnknownStateIsLoggedWithTheObjectAndThePlayerKeepsItsState) {
  engine::SceneObject* parent = world->CreateObject("Familiar");
  engine::SceneObject* o = world->Instantiate(nlohmann::json::parse(kModel), "test", parent);
  Animator* a = o->GetComponent<Animator>();
  a->Play("Damage");
  world->RunFrames(15);
  EXPECT_FALSE(a->Play("Run", 0));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error,
                                 "Animator on 'Familiar/Model': no state 'Run'; keeps playing 'Damage'"));
  EXPECT_EQ(a->CurrentState(), "Damage");
  EXPECT_NEAR(a->NormalizedTime(), 0.5, 1e-9);
  world->RunFrames(15);
  EXPECT_EQ(a->NormalizedTime(), 1) << "it went on as before";

  Make(R"({"name": "Bad", "components": [{"type": "Animator", "default_state": "Walk",
      "states": [{"name": "Idle", "length": 1}]}]})");
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "Animator on 'Bad': no state 'Walk'"));
}

TEST_F(AnimatorTest, BadStatesAreLoggedWithTheObjectAndTheGoodOnesKept) {
  Animator* a = Make(R"({"name": "Odd", "components": [{"type": "Animator", "states": [
      {"name": "Idle", "length": 1, "loop": true}, {"name": "Idle", "length": 3}, {"length": 2},
      {"name": "Back", "length": -1}]}]})");
  const char* errors[] = {
      "Animator on 'Odd': state 'Idle' is listed twice; the first is kept",
      "Animator on 'Odd': state 2 has no name; left out",
      "Animator on 'Odd': state 'Back' has length -1",
  };
  for (const char* e : errors) EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, e)) << e;
  EXPECT_EQ(world.log.Errors(), 3);
  EXPECT_EQ(a->FindState("Idle")->length, 1);
  ASSERT_TRUE(a->Play("Back"));
  EXPECT_EQ(a->NormalizedTime(), 1) << "a negative length plays as 0";

  EXPECT_TRUE(a->AddState("Run", 0.5, true));
  EXPECT_FALSE(a->AddState("Run", 1, false));
  EXPECT_FALSE(a->AddState("", 1, false));
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "state 'Run' exists; not added"));
  EXPECT_TRUE(a->Play("Run"));
  world->RunFrames(45);
  EXPECT_NEAR(a->NormalizedTime(), 1.5, 1e-9);

  world.log.Clear();
  Make(
      R"({"name": "Typo", "components": [{"type": "Animator", "states": [{"name": "Idle", "length": "1"}]}]})");
  EXPECT_TRUE(world.log.Contains(
      engine::LogLevel::Error,
      "test: object 'Typo': component 'Animator': field 'states': [0]: length: expected a number"))
      << world.log.Entries().back().line;
}

TEST_F(AnimatorTest, OnlyActiveEnabledPlayersStepAndADisabledOneKeepsItsPlace) {
  Animator* a = Make();
  Animator* b = Make();
  EXPECT_EQ(world->State<Animators>().Count(), 2u);
  world->RunFrames(15);
  a->object().SetActive(false);
  b->SetEnabled(false);
  EXPECT_EQ(world->State<Animators>().Count(), 0u);
  world->RunFrames(30);
  EXPECT_NEAR(a->NormalizedTime(), 0.25, 1e-9);
  EXPECT_NEAR(b->NormalizedTime(), 0.25, 1e-9);
  a->object().SetActive(true);
  b->SetEnabled(true);
  world->RunFrames(15);
  EXPECT_NEAR(a->NormalizedTime(), 0.5, 1e-9);
  EXPECT_EQ(a->CurrentState(), "Idle") << "showing the model again does not restart it";
  world->Destroy(&b->object());
  world->RunFrames(2);
  EXPECT_EQ(world->State<Animators>().Count(), 1u);
}

TEST_F(AnimatorTest, DesignersPlayAStateByName) {
  Animator* a = Make();
  const engine::ComponentType* type = world->types().Find("Animator");
  ASSERT_NE(type, nullptr);
  const engine::ActionBinder* play = type->FindAction("Play");
  ASSERT_NE(play, nullptr);
  play->run(*a, "Damage");
  EXPECT_EQ(a->CurrentState(), "Damage");
  play->run(*a, "Nothing");
  EXPECT_EQ(a->CurrentState(), "Damage");
  EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "no state 'Nothing'"));
}

// What a rig reads before it plays a clip by name: the names in listed order
// and each clip's length; a name listed twice or unnamed is not a clip.
TEST_F(AnimatorTest, ClipNamesAndLengthsAreReadable) {
  Animator* a = Make();
  EXPECT_EQ(a->ClipNames(), (std::vector<std::string_view>{"Idle", "Damage", "Blink", "Spin"}));
  EXPECT_EQ(a->ClipLength("Damage"), 0.5);
  EXPECT_EQ(a->ClipLength("Blink"), 0.0);
  EXPECT_FALSE(a->ClipLength("Run").has_value());

  world.log.Clear();
  Animator* odd = Make(R"({"name": "Odd", "components": [{"type": "Animator", "states": [
      {"name": "Idle", "length": 1}, {"name": "Idle", "length": 3}, {"length": 2},
      {"name": "Back", "length": -1}]}]})");
  EXPECT_EQ(odd->ClipNames(), (std::vector<std::string_view>{"Idle", "Back"}));
  EXPECT_EQ(odd->ClipLength("Idle"), 1.0) << "the first of two is the clip";
  EXPECT_EQ(odd->ClipLength("Back"), 0.0) << "a bad length reads as the 0 it plays with";
  EXPECT_TRUE(odd->AddState("Run", 0.25, true));
  EXPECT_EQ(odd->ClipNames().back(), "Run");
}

// A rig's hand clock: jump to the clip's start, automatic stepping off, one
// exact fixed step per counted step. A 2 s clip has played through on the
// 120th step, not before, and frames alone move nothing.
TEST_F(AnimatorTest, FixedHandStepsPlayAClipThroughOnItsStepCount) {
  struct Case {
    const char* state;
    float speed;
    int steps;
    double expected;  // normalised time
  } cases[] = {
      {"Long", 1, 119, 119.0 / 120}, {"Long", 1, 120, 1}, {"Long", 1, 200, 1}, {"Loop", 1, 60, 2},
      {"Loop", 1, 45, 1.5},          {"Long", 2, 60, 1},  {"Long", 0, 60, 0},
  };
  for (const Case& c : cases) {
    Animator* a = Make(R"({"name": "Rig", "components": [{"type": "Animator",
        "states": [{"name": "Idle", "length": 1, "loop": true}, {"name": "Long", "length": 2},
                   {"name": "Loop", "length": 0.5, "loop": true}]}]})");
    world->RunFrames(30);
    a->SetAutoStep(false);
    a->speed = c.speed;
    ASSERT_TRUE(a->JumpToStart(c.state));
    EXPECT_EQ(a->NormalizedTime(), 0);
    for (int i = 0; i < c.steps; ++i) {
      a->StepFixed();
      world->RunFrames(1);
    }
    const std::string what = std::string(c.state) + " x" + std::to_string(c.speed) + " after " +
                             std::to_string(c.steps) + " steps";
    if (c.expected == std::floor(c.expected))
      EXPECT_EQ(a->NormalizedTime(), c.expected) << what;
    else
      EXPECT_NEAR(a->NormalizedTime(), c.expected, 1e-9) << what;
    world->DestroyNow(&a->object());
  }

  Animator* a = Make();
  world->RunFrames(15);
  ASSERT_TRUE(a->JumpToStart("Idle"));
  EXPECT_EQ(a->NormalizedTime(), 0) << "a jump restarts the state already playing";
  EXPECT_EQ(world.log.Errors(), 0);
}

}  // namespace
