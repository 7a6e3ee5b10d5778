#include "app/FrameRunner.h"

#include "engine/core/World.h"
#include "engine/input/InputScript.h"

namespace app {

namespace {
// Milliseconds per frame as a fraction: a frame is 1000/60 ms.
constexpr std::int64_t kMillisPerSecond = 1000;
constexpr std::int64_t kFramesPerSecond = 60;
}  // namespace

bool UsesManualWallClock(Pacing pacing) { return pacing == Pacing::Headless; }

std::int64_t FrameClockMillis(std::int64_t start_millis, std::int64_t frames_done) {
  if (frames_done < 0) frames_done = 0;
  return start_millis + (frames_done * kMillisPerSecond + kFramesPerSecond / 2) / kFramesPerSecond;
}

FrameRunner::FrameRunner(engine::World& world, engine::InputScript* script) : world_(world), script_(script) {
  if (engine::ManualWallClock* clock = world_.manual_clock()) clock_start_ = clock->NowMillis();
}

void FrameRunner::Frame(double real_seconds) {
  const std::int64_t frames_done = world_.time().frame_count;
  if (script_ != nullptr) script_->Feed(world_, frames_done - script_offset_ + 1);
  if (engine::ManualWallClock* clock = world_.manual_clock())
    clock->Set(FrameClockMillis(clock_start_, frames_done));
  world_.Frame(real_seconds);
}

void FrameRunner::CountRunFrames(std::int64_t done_frames) {
  script_offset_ = world_.time().frame_count - done_frames;
}

}  // namespace app
