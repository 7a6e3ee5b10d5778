#pragma once
#include <cstdint>

namespace engine {
class InputScript;
class World;
}  // namespace engine

namespace app {

// How the executable paces its frames.
enum class Pacing {
  Headless,  // frames of 1/60 s each, run as fast as they can
  Realtime,  // frames as long as the time that really passed (--realtime)
};

// Which wall clock a run reads, decided here alone. A headless run takes the
// World's manual wall clock, moved by FrameRunner with the frames, so that it
// depends only on its seed, settings and input; a run in real time reads the
// machine's clock.
bool UsesManualWallClock(Pacing pacing);

// The manual wall clock's reading, in milliseconds, while the frame after
// frames_done frames runs: start + frames_done * 1000/60, rounded to the
// nearest millisecond (halves up) from the exact product, so the clock never
// drifts from the frame count. frames_done is 0 or more.
std::int64_t FrameClockMillis(std::int64_t start_millis, std::int64_t frames_done);

// Runs a World one frame at a time as the executable does: the input script's
// touches for the frame are injected and its steps look at the screen, the manual wall clock (when the World
// has one) is set for the frame, then the frame runs. The clock's start is
// its reading when the runner is made; a frame that ran before (the battle
// start's first frame) saw that start too, as it was frame 0.
class FrameRunner {
 public:
  // The script may be null; it must outlive the runner.
  FrameRunner(engine::World& world, engine::InputScript* script);

  void Frame(double real_seconds = 1.0 / 60.0);

  // The run counts the frames it has done as done_frames from here on,
  // whatever the World ran before (the battle start's download runs frames
  // of its own): the script's frame numbers are the run's, so a script plays
  // alike with and without a download before it.
  void CountRunFrames(std::int64_t done_frames);

 private:
  engine::World& world_;
  engine::InputScript* script_;
  std::int64_t clock_start_ = 0;
  std::int64_t script_offset_ = 0;  // World frames that the run does not count
};

}  // namespace app
