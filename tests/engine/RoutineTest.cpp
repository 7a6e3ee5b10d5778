#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

using engine::Component;
using engine::Routine;
using testing_support::TestWorld;

namespace {

class Waiter : public Component {
 public:
  int scaled_done_frame = -1;
  int real_done_frame = -1;
  int steps_seen = 0;
  bool inner_finished = false;
  bool outer_finished = false;
  int first_part = 0;

  Routine WaitScaled(double s) {
    first_part++;
    co_await engine::Seconds(s);
    scaled_done_frame = static_cast<int>(world().time().frame_count);
  }
  Routine WaitReal(double s) {
    co_await engine::RealSeconds(s);
    real_done_frame = static_cast<int>(world().time().frame_count);
  }
  Routine CountSteps() {
    for (;;) {
      co_await engine::NextFixedStep();
      ++steps_seen;
    }
  }
  Routine Inner() {
    co_await engine::Seconds(10);
    inner_finished = true;
  }
  Routine Outer() {
    co_await Inner();
    outer_finished = true;
  }
  Routine QuickInner() {
    co_await engine::NextFrame();
    inner_finished = true;
  }
  Routine QuickOuter() {
    co_await QuickInner();
    outer_finished = true;
  }
};

// A free routine (not a component's member): it learns its clocks when started.
Routine UntilThenWhile(bool& flag, int& resumed) {
  co_await engine::Until([&] { return flag; });
  ++resumed;
  co_await engine::While([&] { return flag; });
  ++resumed;
}

// A condition that shares ownership of what it watches, named before the
// await as the engine requires; the routine keeps using it afterwards.
Routine AwaitSharedFlag(std::shared_ptr<bool> flag, long& count_after) {
  auto ready = [flag] { return *flag; };
  co_await engine::Until(ready);
  count_after = flag.use_count();
}

class RoutineTest : public ::testing::Test {
 protected:
  TestWorld world;
  Waiter* waiter = world->CreateObject("W")->AddComponent<Waiter>();
};

TEST_F(RoutineTest, RunsFirstPartAtOnce) {
  waiter->StartRoutine(waiter->WaitScaled(1));
  EXPECT_EQ(waiter->first_part, 1);
}

TEST_F(RoutineTest, ScaledSecondsFollowTimeScaleRealSecondsDoNot) {
  world->SetTimeScale(0.5f);
  waiter->StartRoutine(waiter->WaitScaled(1.0));
  waiter->StartRoutine(waiter->WaitReal(1.0));
  world->RunFrames(200);
  EXPECT_EQ(waiter->real_done_frame, 60);
  EXPECT_EQ(waiter->scaled_done_frame, 120);
}

TEST_F(RoutineTest, FixedStepWaitsCountSteps) {
  waiter->StartRoutine(waiter->CountSteps());
  world->RunFixedSteps(7);
  EXPECT_EQ(waiter->steps_seen, 7);
}

TEST_F(RoutineTest, StopsWithItsComponentNestedToo) {
  waiter->StartRoutine(waiter->Outer());
  world->RunFrames(30);
  waiter->SetEnabled(false);
  world->RunFrames(700);
  EXPECT_FALSE(waiter->inner_finished);
  EXPECT_FALSE(waiter->outer_finished);

  waiter->SetEnabled(true);
  waiter->StartRoutine(waiter->Outer());
  world->Destroy(&waiter->object());
  world->RunFrames(1);  // destroyed at the end of this frame
  world->RunFrames(700);
  EXPECT_EQ(world->Find("W"), nullptr);
}

TEST_F(RoutineTest, NestedRoutineResumesItsCaller) {
  waiter->StartRoutine(waiter->QuickOuter());
  EXPECT_FALSE(waiter->outer_finished);
  world->RunFrames(1);
  EXPECT_TRUE(waiter->inner_finished);
  EXPECT_TRUE(waiter->outer_finished) << "the caller resumes in the same tick as the inner one returns";
}

TEST_F(RoutineTest, UntilAndWhileTestFromTheNextFrame) {
  bool flag = false;
  int resumed = 0;
  Routine r = UntilThenWhile(flag, resumed);
  r.AttachTime(&world->time());
  waiter->StartRoutine(std::move(r));
  world->RunFrames(3);
  EXPECT_EQ(resumed, 0);
  flag = true;
  world->RunFrames(1);
  EXPECT_EQ(resumed, 1);
  world->RunFrames(2);
  EXPECT_EQ(resumed, 1);
  flag = false;
  world->RunFrames(1);
  EXPECT_EQ(resumed, 2);
}

TEST_F(RoutineTest, NamedConditionOwningAResourceKeepsItsCount) {
  auto flag = std::make_shared<bool>(false);
  long count_after = 0;
  Routine r = AwaitSharedFlag(flag, count_after);
  r.AttachTime(&world->time());
  waiter->StartRoutine(std::move(r));
  world->RunFrames(2);
  *flag = true;
  world->RunFrames(2);
  // Ours, the routine's parameter and its named condition (the met wait
  // dropped its copy): none was released twice.
  EXPECT_EQ(count_after, 3);
  world->RunFrames(1);
  EXPECT_EQ(flag.use_count(), 1) << "every copy went with the finished routine";
}

// Starts its routine from its first Update, the moment a zero wait could
// otherwise end in the frame it began.
class ZeroWaiter : public Component {
 public:
  bool real = false;
  double seconds = 0;
  bool loop = false;
  std::int64_t started_frame = -1;
  std::int64_t resumed_frame = -1;
  int turns = 0;

  void Update() override {
    if (started_frame >= 0) return;
    started_frame = world().time().frame_count;
    StartRoutine(loop ? Loop() : Once());
  }
  engine::detail::WaitAwaiter Wait() const {
    return real ? engine::RealSeconds(seconds) : engine::Seconds(seconds);
  }
  Routine Once() {
    co_await Wait();
    resumed_frame = world().time().frame_count;
  }
  Routine Loop() {
    for (;;) {
      co_await Wait();
      ++turns;
    }
  }
};

TEST_F(RoutineTest, ZeroSecondsResumesExactlyOneFrameLater) {
  const struct {
    const char* name;
    bool real;
    double seconds;
    float time_scale;
  } cases[] = {
      {"Seconds(0)", false, 0.0, 1.0f},
      {"RealSeconds(0)", true, 0.0, 1.0f},
      {"Seconds(-1)", false, -1.0, 1.0f},
      {"Seconds(0) under time scale 0", false, 0.0, 0.0f},
      {"RealSeconds(0) under time scale 0", true, 0.0, 0.0f},
  };
  for (const auto& c : cases) {
    TestWorld w;
    w->SetTimeScale(c.time_scale);
    auto* z = w->CreateObject("Z")->AddComponent<ZeroWaiter>();
    z->real = c.real;
    z->seconds = c.seconds;
    w->RunFrames(1);
    ASSERT_EQ(z->started_frame, 1) << c.name;
    EXPECT_EQ(z->resumed_frame, -1) << c.name << ": never in the frame it began";
    w->RunFrames(1);
    EXPECT_EQ(z->resumed_frame, 2) << c.name;
  }
}

TEST_F(RoutineTest, LoopOfZeroWaitsTurnsOncePerFrame) {
  auto* z = world->CreateObject("Z")->AddComponent<ZeroWaiter>();
  z->loop = true;
  world->RunFrames(1);
  EXPECT_EQ(z->turns, 0);
  world->RunFrames(5);
  EXPECT_EQ(z->turns, 5);
}

TEST_F(RoutineTest, PositiveSecondsStillEndOnTheFirstFrameAtTheDeadline) {
  waiter->StartRoutine(waiter->WaitScaled(5.0 / 60.0));
  world->RunFrames(4);
  EXPECT_EQ(waiter->scaled_done_frame, -1);
  world->RunFrames(1);
  EXPECT_EQ(waiter->scaled_done_frame, 5);
}

class Thrower : public Component {
 public:
  bool condition_throws = false;
  int frames_seen = 0;
  Routine AtOnce() {
    throw std::runtime_error("broken at once");
    co_return;
  }
  Routine AfterAFrame() {
    co_await engine::NextFrame();
    throw std::runtime_error("broken after a frame");
  }
  Routine InCondition() {
    co_await engine::Until([this] {
      if (condition_throws) throw std::runtime_error("broken condition");
      return false;
    });
  }
  Routine Inner() {
    co_await engine::NextFrame();
    throw std::runtime_error("broken inside");
  }
  Routine Outer() {
    co_await Inner();
    ++frames_seen;  // never reached
  }
  Routine CountFrames() {
    for (;;) {
      co_await engine::NextFrame();
      ++frames_seen;
    }
  }
};

TEST_F(RoutineTest, ThrowingRoutineIsLoggedWithItsOwnerAndStoppedTheWorldRunsOn) {
  const struct {
    const char* what;
    Routine (Thrower::*start)();
  } cases[] = {
      {"broken at once", &Thrower::AtOnce},
      {"broken after a frame", &Thrower::AfterAFrame},
      {"broken condition", &Thrower::InCondition},
      {"broken inside", &Thrower::Outer},
  };
  for (const auto& c : cases) {
    TestWorld w;
    auto* body = w->CreateObject("Body", w->CreateObject("Enemy"));
    auto* t = body->AddComponent<Thrower>();
    t->condition_throws = true;
    EXPECT_NO_THROW(t->StartRoutine((t->*c.start)())) << c.what;
    auto* counter = w->CreateObject("Counter")->AddComponent<Thrower>();
    counter->StartRoutine(counter->CountFrames());
    EXPECT_NO_THROW(w->RunFrames(3)) << c.what;
    EXPECT_EQ(w.log.Errors(), 1) << c.what;
    EXPECT_TRUE(
        w.log.Contains(engine::LogLevel::Error,
                       std::string("routine of object 'Enemy/Body' failed: ") + c.what + "; it is stopped"))
        << c.what;
    EXPECT_EQ(counter->frames_seen, 3) << c.what << ": other routines run on";
    w->RunFrames(3);
    EXPECT_EQ(w.log.Errors(), 1) << c.what << ": the failed routine never runs again";
    EXPECT_EQ(t->frames_seen, 0) << c.what;
    EXPECT_EQ(counter->frames_seen, 6) << c.what;
  }
}

}  // namespace

namespace {

// Records the order of its LateUpdate and of an end-of-frame routine started
// from its Update, and whether an object destroyed in Update still exists
// when the routine resumes.
class EndOfFrameProbe : public Component {
 public:
  std::vector<std::string> order;
  engine::SceneObject* doomed = nullptr;
  bool doomed_alive_at_end = false;
  std::int64_t second_end_frame = 0;
  bool started = false;

  void Update() override {
    order.push_back("update " + std::to_string(world().time().frame_count));
    if (started) return;
    started = true;
    world().Destroy(doomed);
    StartRoutine(AtEnd());
  }
  void LateUpdate() override { order.push_back("late " + std::to_string(world().time().frame_count)); }
  Routine AtEnd() {
    co_await engine::EndOfFrame();
    order.push_back("end " + std::to_string(world().time().frame_count));
    doomed_alive_at_end = world().Find("Doomed") != nullptr;
    co_await engine::EndOfFrame();
    second_end_frame = world().time().frame_count;
  }
};

}  // namespace

TEST(RoutineEndOfFrame, ResumesAfterLateWorkBeforeDestroysAndAgainAtTheNextFrameEnd) {
  TestWorld world;
  auto* probe = world->CreateObject("P")->AddComponent<EndOfFrameProbe>();
  probe->doomed = world->CreateObject("Doomed");
  world->RunFrames(2);
  ASSERT_GE(probe->order.size(), 3u);
  EXPECT_EQ(probe->order[0], "update 1");
  EXPECT_EQ(probe->order[1], "late 1");
  EXPECT_EQ(probe->order[2], "end 1") << "the wait ends in the frame it began";
  EXPECT_TRUE(probe->doomed_alive_at_end) << "the frame's destroys come after the end-of-frame routines";
  EXPECT_EQ(world->Find("Doomed"), nullptr);
  EXPECT_EQ(probe->second_end_frame, 2) << "awaited at a frame's end, it waits for the next one";
}
