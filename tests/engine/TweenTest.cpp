/*
 * Runs tweens inside a live test world and checks the values they write, the callbacks they raise
 * and when they end. Tweens advance only as the world runs frames, so each timing is a frame count
 * at 60 frames per second: 30 frames are 0.5 s. The fixture gives each test its own world and so
 * its own tween system, which is why an active count of 0 speaks for that test alone. The ease
 * table is checked apart from all this, as plain numbers with no world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "tests/support/TestWorld.h"

using engine::Ease;
using engine::SceneObject;
using engine::TweenSystem;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

constexpr int kFramesPerSecond = 60;

class TweenTest : public ::testing::Test {
 protected:
  TweenSystem& tweens() { return TweenSystem::Of(*world); }
  TestWorld world;
};

struct EaseCase {
  Ease ease;
  float at[3];  // at t = 0.25, 0.5, 0.75
};

// The rows can be checked by hand: InQuad is t squared, so 0.25 gives 0.0625, and an Out curve is
// its In curve turned round, so OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The Back rows leave
// the range 0 to 1 on purpose, since those curves overshoot.
TEST(Ease, MatchesItsFormulaAtAFewPoints) {
  const EaseCase cases[] = {
      {Ease::Linear, {0.2500000f, 0.5000000f, 0.7500000f}},
      {Ease::InQuad, {0.0625000f, 0.2500000f, 0.5625000f}},
      {Ease::OutQuad, {0.4375000f, 0.7500000f, 0.9375000f}},
      {Ease::InOutQuad, {0.1250000f, 0.5000000f, 0.8750000f}},
      {Ease::InCubic, {0.0156250f, 0.1250000f, 0.4218750f}},
      {Ease::OutCubic, {0.5781250f, 0.8750000f, 0.9843750f}},
      {Ease::InOutCubic, {0.0625000f, 0.5000000f, 0.9375000f}},
      {Ease::InExpo, {0.0055243f, 0.0312500f, 0.1767767f}},
      {Ease::OutExpo, {0.8232233f, 0.9687500f, 0.9944757f}},
      {Ease::InOutExpo, {0.0156250f, 0.5000000f, 0.9843750f}},
      {Ease::InBack, {-0.0641366f, -0.0876975f, 0.1825903f}},
      {Ease::OutBack, {0.8174097f, 1.0876975f, 1.0641366f}},
      {Ease::InOutBack, {-0.0996818f, 0.5000000f, 1.0996818f}},
      {Ease::InBounce, {0.0273438f, 0.2343750f, 0.5273438f}},
      {Ease::OutBounce, {0.4726562f, 0.7656250f, 0.9726562f}},
      {Ease::InOutBounce, {0.1171875f, 0.5000000f, 0.8828125f}},
      {Ease::InSine, {0.0761205f, 0.2928932f, 0.6173166f}},
      {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
      {Ease::InOutSine, {0.1464466f, 0.5000000f, 0.8535534f}},
  };
  // Ties the table to the enum: adding an ease without adding a row fails here.
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(engine::kEaseCount));
  for (const EaseCase& c : cases) {
    // The row's values alone would not tell which curve failed, so the trace adds the ease's
    // number to each failure.
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(engine::EaseValue(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(engine::EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(engine::EaseValue(c.ease, 0.25f), c.at[0], 2e-6f);
    EXPECT_NEAR(engine::EaseValue(c.ease, 0.5f), c.at[1], 2e-6f);
    EXPECT_NEAR(engine::EaseValue(c.ease, 0.75f), c.at[2], 2e-6f);
    EXPECT_EQ(engine::EaseValue(c.ease, 1.5f), engine::EaseValue(c.ease, 1.0f)) << "clamped";
  }
}

// 30 units in 30 frames is one unit a frame, so x reads 11 after frame 1 and 25 after frame 15.
TEST_F(TweenTest, MovePlaysFromItsFirstFrameAndCompletesOnceOnTime) {
  SceneObject* o = world->CreateObject("Box");
  o->SetLocalPosition({10, 0, 0});
  int completions = 0;
  tweens().Move(o, {40, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  world->RunFrames(1);
  EXPECT_NEAR(o->LocalPosition().x, 10 + 30.0f / 30, 1e-4f)
      << "the first frame already moves by one frame's time";
  world->RunFrames(14);
  EXPECT_NEAR(o->LocalPosition().x, 25, 1e-3f);
  // Frame 29, one short of the end, so a completion that came a frame early would show here.
  world->RunFrames(14);
  EXPECT_EQ(completions, 0);
  world->RunFrames(1);  // frame 30 = 0.5 s
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 40);
  world->RunFrames(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens().ActiveCount(), 0) << "killed on completion";
}

TEST_F(TweenTest, ZeroDurationSetsTheEndOnTheFirstStepAndDelayWaits) {
  SceneObject* a = world->CreateObject("A");
  SceneObject* b = world->CreateObject("B");
  int done = 0;
  tweens().Scale(a, {2, 2, 2}, 0).OnComplete([&] { ++done; });
  tweens().Scale(b, {3, 3, 3}, 0).SetDelay(0.1f);
  world->RunFrames(1);
  EXPECT_EQ(a->LocalScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(b->LocalScale(), (Vec3{1, 1, 1}));
  // Five frames are about 0.083 s, still inside the delay of 0.1 s.
  world->RunFrames(4);
  EXPECT_EQ(b->LocalScale(), (Vec3{1, 1, 1}));
  world->RunFrames(1);  // 6 frames = 0.1 s
  EXPECT_EQ(b->LocalScale(), (Vec3{3, 3, 3}));
}

// Both scale tweens are built while the scale is still 1. The second must take its start value
// when its turn comes: taken at creation it would run from 1 to 1, and the reading at frame 18
// would be 1 instead of 1.25.
TEST_F(TweenTest, SequenceRunsItsPartsInTurnAndItsCallbackInPlace) {
  SceneObject* o = world->CreateObject("Button");
  std::vector<std::string> log;
  auto& seq = tweens().NewSequence();
  seq.Append(tweens().Scale(o, {1.5f, 1.5f, 1}, 0.2f).SetEase(Ease::Linear));
  // The callback writes down the scale it sees, so "middle at 15" proves that the first part had
  // written its end value of 1.5 before the callback ran.
  seq.AppendCallback(
      [&] { log.push_back("middle at " + std::to_string(static_cast<int>(o->LocalScale().x * 10))); });
  seq.Append(tweens().Scale(o, {1, 1, 1}, 0.2f).SetEase(Ease::Linear));
  seq.OnComplete([&] { log.push_back("done"); });
  // The callback takes no time: 0.2 + 0 + 0.2.
  EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
  world->RunFrames(6);  // 0.1 s
  EXPECT_NEAR(o->LocalScale().x, 1.25f, 1e-4f);
  world->RunFrames(6);  // 0.2 s: the second part starts from where the first ended
  EXPECT_NEAR(o->LocalScale().x, 1.5f, 1e-4f);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "middle at 15");
  world->RunFrames(6);
  EXPECT_NEAR(o->LocalScale().x, 1.25f, 1e-4f);
  world->RunFrames(6);
  EXPECT_NEAR(o->LocalScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"middle at 15", "done"}));
}

TEST_F(TweenTest, PlayingBackwardsReturnsToTheStartAndReportsTheRewind) {
  SceneObject* o = world->CreateObject("Panel");
  o->SetLocalScale({0.5f, 0.5f, 1});
  int completes = 0, rewinds = 0;
  // With auto-kill on, the tween would be gone after frame 15 and there would be nothing left to
  // play backwards.
  auto& t = tweens().Scale(o, {1, 1, 1}, 0.25f).SetEase(Ease::OutBack).SetAutoKill(false);
  t.OnComplete([&] { ++completes; }).OnRewind([&] { ++rewinds; });
  const engine::TweenHandle h = t.handle();
  world->RunFrames(15);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1.0f);
  ASSERT_TRUE(h) << "kept: auto-kill is off";
  h->PlayBackwards();
  world->RunFrames(5);
  EXPECT_GT(o->LocalScale().x, 0.5f);
  world->RunFrames(10);
  EXPECT_EQ(rewinds, 1);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 0.5f);
  EXPECT_EQ(completes, 1);
  h->PlayBackwards();  // already at the start: still reports on the next step
  world->RunFrames(1);
  EXPECT_EQ(rewinds, 2);
}

// The callbacks reach the counter through a reference to a component on the object, so one that
// ran after the object's death would also go through a dead component.
TEST_F(TweenTest, TargetDestroyedMidTweenKillsItWithoutACall) {
  struct Probe : engine::Component {
    int* calls = nullptr;
  };
  SceneObject* o = world->CreateObject("Doomed");
  auto* probe = o->AddComponent<Probe>();
  int calls = 0;
  probe->calls = &calls;
  engine::Ref<Probe> ref(probe);
  tweens().Move(o, {100, 0, 0}, 0.5f).OnComplete([ref] { ++*ref->calls; });
  // A delayed call has no target of its own; the link is what makes it die with the object.
  tweens().DelayedCall(0.5f, [ref] { ++*ref->calls; }).SetLink(o);
  world->RunFrames(10);
  world->Destroy(o);
  // 50 frames in all, well past frame 30 where both callbacks were due.
  world->RunFrames(40);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, KillByIdOrTargetStopsOnlyTheMatchingTweens) {
  SceneObject* a = world->CreateObject("A");
  SceneObject* b = world->CreateObject("B");
  int completes = 0;
  tweens().Move(a, {1, 0, 0}, 1).SetId("pulse");
  tweens().Move(b, {1, 0, 0}, 1).SetId("pulse").OnComplete([&] { ++completes; });
  tweens().Scale(b, {2, 2, 2}, 1);
  world->RunFrames(1);
  // Id and target must both match, so of three tweens only b's move is killed. Completing it puts
  // b at its end and runs its callback inside the call, before another frame.
  EXPECT_EQ(tweens().Kill("pulse", b, /*complete=*/true), 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FLOAT_EQ(b->LocalPosition().x, 1);
  // Only b's scale tween is left on b, and after it only a's move still carries the id.
  EXPECT_EQ(tweens().KillByTarget(b), 1);
  EXPECT_EQ(tweens().KillById("pulse"), 1);
  const float a_at = a->LocalPosition().x;
  world->RunFrames(10);
  EXPECT_EQ(a->LocalPosition().x, a_at);
  EXPECT_EQ(tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensRunUnderTimeScaleZero) {
  SceneObject* a = world->CreateObject("Scaled");
  SceneObject* b = world->CreateObject("Unscaled");
  tweens().Move(a, {1, 0, 0}, 0.5f);
  tweens().Move(b, {1, 0, 0}, 0.5f).SetUnscaled();
  world->SetTimeScale(0);
  world->RunFrames(30);
  EXPECT_EQ(a->LocalPosition().x, 0);
  EXPECT_FLOAT_EQ(b->LocalPosition().x, 1);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
  SceneObject* o = world->CreateObject("Bob");
  int done = 0;
  tweens()
      .Move(o, {0, 10, 0}, 0.25f)
      .SetEase(Ease::Linear)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete([&] { ++done; });
  world->RunFrames(15);
  EXPECT_FLOAT_EQ(o->LocalPosition().y, 10);
  // Nine of the 15 frames back: 10 - 10 * 9 / 15 = 4.
  world->RunFrames(9);
  EXPECT_NEAR(o->LocalPosition().y, 4, 1e-3f);
  world->RunFrames(6);
  EXPECT_NEAR(o->LocalPosition().y, 0, 1e-4f);
  // Completion is reported once for both loops together, not at the turn.
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, FadeChangesOnlyTheAlphaOfAColourTarget) {
  SceneObject* o = world->CreateObject("Icon");
  auto* image = o->AddComponent<engine::Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1};
  tweens().Fade(image, 0, 0.5f).SetEase(Ease::Linear);
  world->RunFrames(15);
  EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(image->color.r, 0.2f);
  world->RunFrames(15);
  EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(TweenTest, RestartGoesBackToTheStartAtOnce) {
  SceneObject* o = world->CreateObject("Again");
  // The tween has to outlive its end at frame 30 for the handle to restart it.
  auto& t = tweens().Move(o, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
  const engine::TweenHandle h = t.handle();
  world->RunFrames(30);
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 10);
  h->Restart();
  // Read before any frame has run, so the restart itself must write the start value.
  EXPECT_FLOAT_EQ(o->LocalPosition().x, 0);
  world->RunFrames(15);
  EXPECT_NEAR(o->LocalPosition().x, 5, 1e-3f);
}

}  // namespace
