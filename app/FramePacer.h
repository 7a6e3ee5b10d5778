#pragma once
#include <chrono>
#include <cstdint>
#include <thread>

namespace app {

// The machine's steady clock and a sleep until a point of it: the clock of a
// run in real time.
struct SteadyPaceClock {
  using time_point = std::chrono::steady_clock::time_point;
  time_point Now() const { return std::chrono::steady_clock::now(); }
  void SleepUntil(time_point t) const { std::this_thread::sleep_until(t); }
};

// Paces the frames of a run in real time to absolute deadlines: the n-th
// frame after Start begins at the start plus n / frames_per_second (exact to
// the nanosecond, from the frame count), so a sleep that wakes late delays
// its own frame only, never the deadlines after it, and N frames take
// N / frames_per_second however late each wake-up is. A frame that begins a
// little late (up to kMaxLateFrames behind) is caught up by the next ones
// starting at once; one further behind (a long hitch) is not made up with a
// burst: the schedule starts again from that moment.
//
// Clock is a copyable value with `time_point Now()` and
// `void SleepUntil(time_point)` on a steady clock (SteadyPaceClock, or a
// clock a test moves by hand). Header-only, so that the run loop and the
// pacing benchmark share it.
template <class Clock>
class FramePacer {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  static constexpr std::int64_t kMaxLateFrames = 3;

  // frames_per_second: 1 or more.
  FramePacer(Clock clock, int frames_per_second)
      : clock_(clock), frames_per_second_(frames_per_second < 1 ? 1 : frames_per_second) {}

  // The schedule starts now: the first WaitNextFrame returns one frame later.
  void Start() {
    origin_ = clock_.Now();
    last_wake_ = origin_;
    frames_ = 0;
  }

  // Sleeps until the next frame's deadline (not at all when it has passed)
  // and returns the real seconds since the previous return (or Start): the
  // frame's real delta, as World::Frame takes it.
  double WaitNextFrame() {
    ++frames_;
    const time_point deadline = origin_ + Offset(frames_);
    time_point now = clock_.Now();
    if (now - deadline > Offset(kMaxLateFrames)) {
      origin_ = now;
      frames_ = 0;
      ++restarts_;
    } else if (now < deadline) {
      clock_.SleepUntil(deadline);
      now = clock_.Now();
    }
    const double real_seconds = std::chrono::duration<double>(now - last_wake_).count();
    last_wake_ = now;
    return real_seconds;
  }

  // How many times the schedule started again from far behind.
  std::int64_t restarts() const { return restarts_; }

 private:
  // The time from the schedule's origin to the start of frame n.
  std::chrono::nanoseconds Offset(std::int64_t n) const {
    constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
    return std::chrono::nanoseconds(n * kNanosPerSecond / frames_per_second_);
  }

  Clock clock_;
  std::int64_t frames_per_second_;
  time_point origin_{};
  time_point last_wake_{};
  std::int64_t frames_ = 0;  // frames begun since origin_
  std::int64_t restarts_ = 0;
};

}  // namespace app
