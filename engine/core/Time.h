#pragma once
#include <cstdint>

namespace engine {

// The World's clocks. Scaled time stops under time scale 0; unscaled time is
// the real time the frames were given.
struct Time {
  static constexpr double kFixedDelta = 1.0 / 60.0;
  double fixed_delta = kFixedDelta;
  double delta = 0;           // scaled seconds of this frame
  double unscaled_delta = 0;  // real seconds of this frame
  double time = 0;            // scaled seconds since the World started
  double unscaled_time = 0;   // real seconds since the World started
  double fixed_time = 0;      // scaled seconds at the last fixed step
  float time_scale = 1.0f;
  std::int64_t frame_count = 0;
  std::int64_t fixed_step_count = 0;
  // The frame whose end-of-frame routine tick is running (0 outside it): an
  // end-of-frame wait armed there ends at the next frame's end.
  std::int64_t end_of_frame = 0;
  // True while a fixed step's pass and its routines run.
  bool in_fixed_step = false;
  int target_frame_rate = 60;
  int max_fixed_steps_per_frame = 0;  // 0: no limit (manual and headless runs)
};

}  // namespace engine
