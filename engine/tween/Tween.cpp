/*
 * Moves values over time: positions, scales, rotations, colours, numbers passed to a setter, and
 * whole groups of other tweens. Step advances the elapsed time, Seek turns it into progress within
 * one loop, and Update eases that progress and hands it to the subclass's Apply. RunEnd then
 * handles the callbacks at either end and the automatic kill. A Sequence is itself a tween whose
 * Apply seeks the children it owns, so they follow its clock and not their own. User code can run
 * inside Seek, which is why the tween's state is checked again after it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
// Sums of frame times meet durations given as floats (0.4f is not 0.4).
constexpr double kTimeEpsilon = 1e-5;

// The factor is not clamped, because back eases leave 0..1 and the result is meant to overshoot
// with them.
Vec3 Lerp(Vec3 a, Vec3 b, float e) {
  return {a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e, a.z + (b.z - a.z) * e};
}
float Lerp(float a, float b, float e) { return a + (b - a) * e; }
Color Lerp(Color a, Color b, float e) {
  return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}
}  // namespace

Tween* TweenHandle::Get() const { return system ? system->Resolve(id) : nullptr; }

// ---- Tween -------------------------------------------------------------------

Tween::Tween(TweenSystem& system, float duration)
    : system_(&system), duration_(std::isfinite(duration) && duration > 0 ? duration : 0) {
  handle_id_ = system.Acquire(this);
}

// A killed tween has had its id released by Kill already, so Release gets the same id twice.
Tween::~Tween() { system_->Release(handle_id_); }

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  // A delay set after time has begun to elapse is stored for Restart and does not hold up the
  // current run.
  if (elapsed_ == 0) delay_left_ = delay_;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count becomes -1, which stands for endless; 0 becomes 1.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loop_type_ = type;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  id_ = std::move(id);
  return *this;
}

Tween& Tween::SetUnscaled(bool on) {
  unscaled_ = on;
  return *this;
}

Tween& Tween::SetAutoKill(bool on) {
  auto_kill_ = on;
  return *this;
}

Tween& Tween::SetLink(SceneObject* object) {
  // Tells a tween that was given no link from one whose linked object is gone, as the reference
  // alone could be empty in both cases.
  has_link_ = object != nullptr;
  link_.Reset(object);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  on_complete_ = std::move(fn);
  return *this;
}

Tween& Tween::OnRewind(std::function<void()> fn) {
  on_rewind_ = std::move(fn);
  return *this;
}

TweenHandle Tween::handle() const { return TweenHandle{system_, handle_id_}; }

double Tween::FullDuration() const {
  // A negative result means endless, so callers test for it before comparing times.
  if (loops_ < 0) return -1;
  return static_cast<double>(duration_) * loops_;
}

void Tween::Play() {
  if (killed_) return;
  // A tween that has completed does not start over from here; Restart or PlayBackwards clears the
  // flag.
  if (!backwards_ && complete_) return;
  playing_ = true;
}

void Tween::Pause() { playing_ = false; }

void Tween::PlayForward() {
  if (killed_) return;
  backwards_ = false;
  if (!complete_) playing_ = true;
}

void Tween::PlayBackwards() {
  if (killed_) return;
  backwards_ = true;
  complete_ = false;
  playing_ = true;
}

void Tween::Restart() {
  if (killed_) return;
  elapsed_ = 0;
  // Before the first Update there is no start value to put back, and seeking would capture one too
  // early.
  if (captured_) {
    silent_ = true;
    Seek(0, false);
    silent_ = false;
  }
  // Has to follow the Seek, which leaves a sequence's position at 0; items that start at 0 would
  // then not count as crossed again.
  ResetTimeline();
  delay_left_ = delay_;
  backwards_ = false;
  complete_ = false;
  playing_ = true;
}

void Tween::Goto(double seconds, bool and_play) {
  if (killed_) return;
  const double full = FullDuration();
  // Written this way round so that NaN becomes 0 as well.
  if (!(seconds > 0)) seconds = 0;
  if (full >= 0 && seconds > full) seconds = full;
  const bool forward = seconds >= elapsed_;
  elapsed_ = seconds;
  delay_left_ = 0;
  // A jump sets the value without running callbacks: Goto(5) on a tween of 2 seconds lands on 2
  // and marks it complete, but OnComplete is not called.
  silent_ = true;
  Seek(elapsed_, forward);
  silent_ = false;
  complete_ = full >= 0 && elapsed_ >= full;
  playing_ = and_play && !(complete_ && !backwards_);
}

void Tween::Complete() {
  if (killed_ || FullDuration() < 0) return;
  elapsed_ = FullDuration();
  delay_left_ = 0;
  backwards_ = false;
  // Not silent, unlike Goto: the callbacks a sequence has still ahead of it run on the way to the
  // end.
  Seek(elapsed_, true);
  if (killed_ || !LinkAlive()) return;
  RunEnd(true);
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !complete_) {
    const bool keep = auto_kill_;
    // Keeps RunEnd from killing the tween inside Complete, so that the kill happens once, below. A
    // kill by a callback is caught by the check that follows.
    auto_kill_ = false;
    Complete();
    auto_kill_ = keep;
    if (killed_) return;
  }
  killed_ = true;
  playing_ = false;
  // Only the id is given up here. The object is not deleted, so callers further up can still read
  // killed_ after a callback has killed the tween.
  system_->Release(handle_id_);
}

void Tween::Update(float t) {
  // The start value is read at the first update and not at creation, so a delayed tween sets off
  // from wherever its target is by then.
  if (!captured_) {
    captured_ = true;
    Capture();
  }
  Apply(EaseValue(ease_, t));
}

void Tween::Seek(double local, bool forward) {
  float t;
  // With no length to divide by, the direction alone picks the end value or the start value.
  if (duration_ <= 0) {
    t = forward ? 1.0f : 0.0f;
  } else {
    const double loops = loops_ < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(loops_);
    if (local < 0) local = 0;
    double index = std::floor(local / duration_);
    double within = local - index * duration_;
    // At the exact end the division gives one loop too many and a remainder of 0, which would snap
    // back to the start. With 3 loops of 2 seconds, local 6 gives index 3, corrected to index 2
    // with the full 2 seconds.
    if (index >= loops) {
      index = loops - 1;
      within = duration_;
    }
    t = static_cast<float>(within / duration_);
    // Odd loops run in reverse: with a duration of 2, local 2.5 is index 1 and t = 0.25, turned
    // into 0.75.
    if (loop_type_ == LoopType::Yoyo && std::fmod(index, 2.0) == 1.0) t = 1.0f - t;
  }
  Update(t);
}

void Tween::Step(double dt) {
  if (killed_ || !playing_) return;
  if (!LinkAlive()) {
    Kill();
    return;
  }
  if (!(dt > 0)) dt = 0;
  if (!backwards_ && delay_left_ > 0) {
    delay_left_ -= dt;
    if (delay_left_ > kTimeEpsilon) return;
    // The part of the frame left after the delay counts as play time: a delay of 0.1 and a dt of
    // 0.25 leave 0.15. Within the tolerance this can be slightly negative, which Seek clamps.
    dt = -delay_left_;
    delay_left_ = 0;
  }
  const double full = FullDuration();
  elapsed_ += backwards_ ? -dt : dt;
  bool reached_end = false, reached_start = false;
  // Frames of 1/60 add up to about 0.4 after 24 steps, just below 0.4f; without the tolerance the
  // tween would need one more frame.
  if (!backwards_ && full >= 0 && elapsed_ >= full - kTimeEpsilon) {
    elapsed_ = full;
    reached_end = true;
  } else if (backwards_ && elapsed_ <= kTimeEpsilon) {
    elapsed_ = 0;
    reached_start = true;
  }
  Seek(elapsed_, !backwards_);
  if (killed_ || !LinkAlive()) return;
  if (reached_end || reached_start) RunEnd(reached_end);
}

void Tween::RunEnd(bool reached_end) {
  // Cleared before the callbacks, so that finding it set afterwards means a callback started the
  // tween again.
  playing_ = false;
  if (reached_end) {
    complete_ = true;
    if (on_complete_) on_complete_();
    // A callback that plays the tween again keeps it.
    if (!killed_ && !playing_ && auto_kill_ && !in_sequence_) Kill();
  } else {
    if (on_rewind_) on_rewind_();
  }
}

// ---- Property tweens -----------------------------------------------------------

Vec3Tween::Vec3Tween(TweenSystem& system, SceneObject* target, Property property, Vec3 to, float duration)
    : Tween(system, duration), target_(target), property_(property), to_(to) {
  // Ties the tween to its target, so Step kills it, without callbacks, once the target is gone.
  SetLink(target);
}

Vec3Tween& Vec3Tween::From(Vec3 from) {
  from_ = from;
  return *this;
}

void Vec3Tween::Capture() {
  if (from_) return;
  if (SceneObject* o = target_.Get())
    from_ = property_ == Property::Position ? o->LocalPosition() : o->LocalScale();
}

void Vec3Tween::Apply(float e) {
  SceneObject* o = target_.Get();
  if (o == nullptr || !from_) return;
  if (property_ == Property::Position)
    o->SetLocalPosition(Lerp(*from_, to_, e));
  else
    o->SetLocalScale(Lerp(*from_, to_, e));
}

RotateTween::RotateTween(TweenSystem& system, SceneObject* target, float to, float duration)
    : Tween(system, duration), target_(target), to_(to) {
  SetLink(target);
}

RotateTween& RotateTween::From(float from) {
  from_ = from;
  return *this;
}

void RotateTween::Capture() {
  if (from_) return;
  if (SceneObject* o = target_.Get()) from_ = o->LocalRotation();
}

void RotateTween::Apply(float e) {
  SceneObject* o = target_.Get();
  if (o == nullptr || !from_) return;
  // Rotations are blended as plain numbers with no wrapping: from 350 to 10 passes through 180,
  // not through 0.
  o->SetLocalRotation(Lerp(*from_, to_, e));
}

ColorTween::ColorTween(TweenSystem& system, Component* target, Color to, bool alpha_only, float duration)
    : Tween(system, duration), target_(target), to_(to), alpha_only_(alpha_only) {
  // The link is the owning object, while target_ follows the component. If only the component
  // goes, the tween runs on and Apply does nothing.
  SetLink(target ? &target->object() : nullptr);
}

ColorTween& ColorTween::From(Color from) {
  from_ = from;
  return *this;
}

ColorTarget* ColorTween::Target() const {
  Component* c = target_.Get();
  return c ? dynamic_cast<ColorTarget*>(c) : nullptr;
}

void ColorTween::Capture() {
  if (from_) return;
  if (ColorTarget* t = Target()) from_ = t->TweenColor();
}

void ColorTween::Apply(float e) {
  ColorTarget* t = Target();
  if (t == nullptr || !from_) return;
  if (alpha_only_) {
    // Reads the current colour each time, so changes made elsewhere to red, green and blue survive
    // an alpha tween.
    Color c = t->TweenColor();
    c.a = Lerp(from_->a, to_.a, e);
    t->SetTweenColor(c);
  } else {
    t->SetTweenColor(Lerp(*from_, to_, e));
  }
}

ValueTween::ValueTween(TweenSystem& system, float from, float to, float duration,
                       std::function<void(float)> setter)
    : Tween(system, duration), from_(from), to_(to), setter_(std::move(setter)) {}

void ValueTween::Apply(float e) {
  if (setter_) setter_(Lerp(from_, to_, e));
}

// ---- Sequence ------------------------------------------------------------------

Sequence::Sequence(TweenSystem& system) : Tween(system, 0) { SetEase(Ease::Linear); }

Sequence::~Sequence() = default;

void Sequence::Add(double at, Tween& tween) {
  // A tween that has captured its start value has already begun, and its timing could no longer be
  // moved into the sequence. A refused tween stays where it was.
  if (&tween == this || tween.in_sequence_ || tween.captured_ || tween.killed_) {
    system().world().log().Error(
        "tween sequence: a tween already stepped, killed or in a sequence cannot join");
    return;
  }
  std::unique_ptr<Tween> owned = system().Extract(&tween);
  if (!owned) {
    system().world().log().Error("tween sequence: the tween belongs to no tween system's frame list");
    return;
  }
  // An endless tween reports a length of -1, which would spoil the item's end.
  if (owned->loops_ < 0) {
    system().world().log().Warning("tween sequence: an endless tween plays one loop inside a sequence");
    owned->loops_ = 1;
  }
  owned->in_sequence_ = true;
  owned->playing_ = false;
  Item item;
  // The child's delay becomes part of its start and is then cleared so it does not count twice.
  // Added at 1.0 with a delay of 0.5 and a length of 2, it runs from 1.5 to 3.5. The length is
  // read once, so later changes to the child do not alter it.
  item.start = at + owned->delay_;
  item.length = owned->FullDuration();
  owned->delay_ = 0;
  owned->delay_left_ = 0;
  item.tween = std::move(owned);
  last_start_ = item.start;
  end_ = std::max(end_, item.start + item.length);
  items_.push_back(std::move(item));
  // Must follow each change of end_, since Seek divides by duration_ while Apply scales by end_.
  duration_ = static_cast<float>(end_);
}

Sequence& Sequence::Append(Tween& tween) {
  Add(end_, tween);
  return *this;
}

Sequence& Sequence::Join(Tween& tween) {
  Add(last_start_, tween);
  return *this;
}

Sequence& Sequence::Insert(float at, Tween& tween) {
  // With 0 as the first argument, std::max turns NaN into 0 as well as negative times.
  Add(std::max(0.0f, at), tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (seconds > 0) {
    end_ += seconds;
    duration_ = static_cast<float>(end_);
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  return InsertCallback(static_cast<float>(end_), std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  Item item;
  item.start = std::max(0.0f, at);
  item.callback = std::move(fn);
  end_ = std::max(end_, item.start);
  duration_ = static_cast<float>(end_);
  items_.push_back(std::move(item));
  return *this;
}

// Lies before time 0, so the first forward Apply sees an item at 0 as crossed.
void Sequence::ResetTimeline() { pos_ = -1; }

void Sequence::Apply(float e) {
  const double pos = static_cast<double>(e) * end_;
  const double prev = pos_;
  const bool forward = pos >= prev;
  const double lo = std::min(prev, pos), hi = std::max(prev, pos);
  pos_ = pos;
  const std::size_t n = items_.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Items go in the order they were added, not by start time, and in reverse when moving back.
    // Of two tweens on the same property, the later one wins going forward and the earlier one
    // going back.
    Item& item = items_[forward ? k : n - 1 - k];
    const double start = item.start, end = item.start + item.length;
    if (!item.tween) {
      // The old position is excluded and the new one included, so a callback at 1.0 runs on the
      // step from 0.9 to 1.0 and not on the next.
      const bool crossed = forward ? (prev < start && start <= pos) : (pos <= start && start < prev);
      if (crossed && !silent_ && item.callback) item.callback();
      if (!IsAlive() || !LinkAlive()) return;
      continue;
    }
    Tween& child = *item.tween;
    if (!child.LinkAlive()) continue;
    // Children outside the stretch just covered are left alone, so their start values are not
    // captured early. One that was jumped over whole still gets its end value: for 1.0 to 1.2, a
    // step from 0.9 to 1.3 seeks it to 0.2.
    if (end < lo || start > hi) continue;
    double local = pos - start;
    if (local < 0) local = 0;
    if (local > item.length) local = item.length;
    // Passed down so that a sequence nested in this one keeps its callbacks quiet too.
    child.silent_ = silent_;
    child.Seek(local, forward);
    child.silent_ = false;
    if (silent_) continue;
    // Children are sought and never stepped from here, so RunEnd does not run for them and their
    // end callbacks are called directly.
    if (forward && prev < end && end <= pos) {
      if (child.on_complete_) child.on_complete_();
    } else if (!forward && pos <= start && start < prev) {
      if (child.on_rewind_) child.on_rewind_();
    }
    if (!IsAlive() || !LinkAlive()) return;
  }
}

}  // namespace engine
