#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/FramePacer.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;
using TimePoint = std::chrono::steady_clock::time_point;

// A clock that moves only when the pacer sleeps or a frame's work is done by
// hand. Every sleep wakes late by `oversleep`, as a machine's sleeps do.
struct FakeTime {
  TimePoint now = TimePoint(1000s);
  nanoseconds oversleep{0};
};

struct FakeClock {
  FakeTime* time;
  TimePoint Now() const { return time->now; }
  void SleepUntil(TimePoint t) const {
    if (t > time->now) time->now = t;
    time->now += time->oversleep;
  }
};

// When each frame began and the real delta it was given.
struct Frames {
  std::vector<TimePoint> begins;
  std::vector<double> deltas;
};

// Runs n frames; frame i's work takes work(i).
template <class Work>
Frames RunFrames(app::FramePacer<FakeClock>& pacer, FakeTime& time, int n, Work work) {
  Frames out;
  for (int i = 1; i <= n; ++i) {
    out.deltas.push_back(pacer.WaitNextFrame());
    out.begins.push_back(time.now);
    time.now += work(i);
  }
  return out;
}

// The n-th deadline after start, at 60 frames a second.
TimePoint Deadline(TimePoint start, std::int64_t n) { return start + nanoseconds(n * 1'000'000'000 / 60); }

// Late wake-ups delay their own frame only: after 100 s of frames the run is
// one wake-up's lateness past 100 s, not 6000 of them, and every frame but
// the first gets 1/60 s as its real delta.
TEST(FramePacer, LateWakeUpsDoNotAddUp) {
  struct Case {
    nanoseconds oversleep;
    nanoseconds work;
  };
  const Case cases[] = {
      {0ns, 0ns}, {150us, 0ns}, {180us, 5ms}, {2ms, 12ms}, {1us, 16ms},
  };
  constexpr int kFrames = 6000;
  for (const Case& c : cases) {
    const std::string where = "oversleep " + std::to_string(c.oversleep.count()) + " ns, work " +
                              std::to_string(c.work.count()) + " ns";
    FakeTime time;
    time.oversleep = c.oversleep;
    app::FramePacer<FakeClock> pacer(FakeClock{&time}, 60);
    const TimePoint start = time.now;
    pacer.Start();
    const Frames f = RunFrames(pacer, time, kFrames, [&](int) { return c.work; });
    for (int i = 0; i < kFrames; ++i) {
      ASSERT_EQ(f.begins[i], Deadline(start, i + 1) + c.oversleep) << where << ", frame " << i + 1;
      if (i > 0) {
        ASSERT_NEAR(f.deltas[i], 1.0 / 60.0, 1e-9) << where << ", frame " << i + 1;
      }
    }
    EXPECT_EQ(f.begins.back() - start, nanoseconds(100s) + c.oversleep) << where;
    EXPECT_NEAR(f.deltas.front(), 1.0 / 60.0 + std::chrono::duration<double>(c.oversleep).count(), 1e-9);
    EXPECT_EQ(pacer.restarts(), 0) << where;
  }
}

// A frame whose work overruns: a few frames behind, the next frames begin at
// once until the run is back on its deadlines; further behind, the schedule
// starts again from the moment the overrun ends, with no burst of frames to
// make up for it. The frame after the overrun gets the whole time as its
// real delta.
TEST(FramePacer, OverrunIsCaughtUpWhenSmallAndSkippedWhenFarBehind) {
  struct Case {
    nanoseconds overrun;  // the work of frame 10
    std::int64_t restarts;
    int frames_begun_at_once;  // after frame 11, frames that began without waiting
  };
  // Frame 11's deadline is one frame after frame 10 began: the overrun ends
  // (overrun - 1 frame) past it.
  const Case cases[] = {
      {30ms, 0, 0},    // 0.8 frames late: frame 11 begins at once, frame 12 on its deadline
      {40ms, 0, 1},    // 1.4 frames: frames 11 and 12 begin at once
      {60ms, 0, 2},    // 2.6 frames: frames 11 to 13
      {70ms, 1, 0},    // 3.2 frames: the schedule starts again
      {250ms, 1, 0},   // a long hitch
      {5000ms, 1, 0},  // a stopped process
  };
  constexpr int kHitchFrame = 10;
  constexpr int kFrames = 40;
  for (const Case& c : cases) {
    const std::string where = "overrun " + std::to_string(c.overrun.count() / 1'000'000) + " ms";
    FakeTime time;
    app::FramePacer<FakeClock> pacer(FakeClock{&time}, 60);
    const TimePoint start = time.now;
    pacer.Start();
    const Frames f =
        RunFrames(pacer, time, kFrames, [&](int i) { return i == kHitchFrame ? c.overrun : 0ns; });
    EXPECT_EQ(pacer.restarts(), c.restarts) << where;
    const TimePoint overrun_end = f.begins[kHitchFrame - 1] + c.overrun;
    EXPECT_EQ(f.begins[kHitchFrame], overrun_end) << where << ": the next frame begins at once";
    EXPECT_NEAR(f.deltas[kHitchFrame], std::chrono::duration<double>(c.overrun).count(), 1e-9) << where;
    int at_once = 0;
    for (int i = kHitchFrame + 1; i < kFrames; ++i)
      if (f.begins[i] == f.begins[i - 1]) ++at_once;  // the frames after frame 10 do no work
    EXPECT_EQ(at_once, c.frames_begun_at_once) << where;
    // The last frame's beginning: on the first schedule when caught up, else
    // on the new one from the overrun's end.
    const TimePoint last =
        c.restarts == 0 ? Deadline(start, kFrames) : Deadline(overrun_end, kFrames - kHitchFrame - 1);
    EXPECT_EQ(f.begins.back(), last) << where;
  }
}

}  // namespace
