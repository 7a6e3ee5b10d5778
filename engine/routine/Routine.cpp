/*
 * Decides at each scheduler tick whether a suspended coroutine may go on, and resumes it if so.
 * Arm turns the requested wait into a mark or deadline read from the clocks; TickHandle compares
 * these with the current clocks and phase. For a nested wait it ticks the inner routine first, so
 * a return travels outward within one tick.
 */
#include "engine/routine/Routine.h"

namespace engine {

void Routine::promise_type::Arm() {
  if (wait.armed || time == nullptr) return;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
      wait.mark = time->frame_count;
      break;
    case RoutineWait::Kind::NextFixedStep:
      wait.mark = time->fixed_step_count;
      break;
    // In frame 7, a wait begun before the end-of-frame pass gets mark 6, and 7 > 6 ends it at this
    // frame's end. Begun during that pass it gets mark 7 and holds until frame 8.
    case RoutineWait::Kind::EndOfFrame:
      // This frame's end, unless its end is what is running now.
      wait.mark = time->end_of_frame == time->frame_count ? time->frame_count : time->frame_count - 1;
      break;
    case RoutineWait::Kind::ScaledSeconds:
      wait.deadline = time->time + wait.duration;
      wait.mark = time->frame_count;
      break;
    case RoutineWait::Kind::RealSeconds:
      wait.deadline = time->unscaled_time + wait.duration;
      wait.mark = time->frame_count;
      break;
    case RoutineWait::Kind::Until:
    case RoutineWait::Kind::While:
      wait.mark = time->frame_count;
      break;
    case RoutineWait::Kind::Nested:
      if (wait.nested) Handle::from_address(wait.nested.address()).promise().SetTime(time);
      break;
    case RoutineWait::Kind::None:
      break;
  }
  wait.armed = true;
}

void Routine::promise_type::NestedAwaiter::await_resume() {
  // Passes a failure of the inner routine on to the one awaiting it, which may catch it at its
  // co_await.
  if (auto e = inner.Error()) std::rethrow_exception(e);
}

bool Routine::Tick(Phase phase) {
  if (!handle_ || handle_.done()) return true;
  return TickHandle(handle_, phase);
}

bool Routine::TickHandle(Handle h, Phase phase) {
  auto& p = h.promise();
  if (!p.wait.armed) p.Arm();
  if (!p.wait.armed) return false;  // no clocks yet: waits until attached
  const Time* t = p.time;
  // Ten frames of 0.1 add up to 0.9999999999999999, so without this margin a one-second wait would
  // end a frame late.
  constexpr double kEps = 1e-9;
  bool ready = false;
  switch (p.wait.kind) {
    case RoutineWait::Kind::None:
      ready = true;
      break;
    case RoutineWait::Kind::NextFrame:
      ready = phase == Phase::Frame && t->frame_count > p.wait.mark;
      break;
    case RoutineWait::Kind::NextFixedStep:
      ready = phase == Phase::FixedStep && t->fixed_step_count > p.wait.mark;
      break;
    case RoutineWait::Kind::EndOfFrame:
      ready = phase == Phase::EndOfFrame && t->frame_count > p.wait.mark;
      break;
    case RoutineWait::Kind::ScaledSeconds:
      ready = phase == Phase::Frame && t->frame_count > p.wait.mark && t->time + kEps >= p.wait.deadline;
      break;
    case RoutineWait::Kind::RealSeconds:
      ready =
          phase == Phase::Frame && t->frame_count > p.wait.mark && t->unscaled_time + kEps >= p.wait.deadline;
      break;
    case RoutineWait::Kind::Until:
      ready = phase == Phase::Frame && t->frame_count > p.wait.mark && p.wait.pred && p.wait.pred();
      break;
    case RoutineWait::Kind::While:
      ready = phase == Phase::Frame && t->frame_count > p.wait.mark && !(p.wait.pred && p.wait.pred());
      break;
    case RoutineWait::Kind::Nested: {
      auto inner = Handle::from_address(p.wait.nested.address());
      ready = inner.done() || TickHandle(inner, phase);
      break;
    }
  }
  if (!ready) return false;
  // Must come before the resume: the resumed code stores its next wait in this same field, and
  // clearing it afterwards would erase that wait.
  p.wait = {};
  h.resume();
  return h.done();
}

}  // namespace engine
