#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

class Component;
// The clocks a component's routines wait on (defined with Component).
const Time* RoutineTimeOf(const Component& c);

// What a suspended routine waits for. Armed (given its start frame, step or
// deadline) as soon as the routine knows its World's clocks.
struct RoutineWait {
  enum class Kind : std::uint8_t {
    None,
    NextFrame,
    NextFixedStep,
    EndOfFrame,
    ScaledSeconds,
    RealSeconds,
    Until,
    While,
    Nested
  };
  Kind kind = Kind::None;
  bool armed = false;
  double duration = 0;
  double deadline = 0;
  // The frame (fixed step for NextFixedStep) the wait was armed in: every
  // wait but Nested ends on a later one, never in the one it began.
  std::int64_t mark = 0;
  std::function<bool()> pred;
  std::coroutine_handle<> nested;
};

// A resumable routine: a C++20 coroutine returning Routine. It runs its first
// part at once, when called, and then continues on later frames or fixed steps
// as its awaits allow. The Routine owns its coroutine frame (move-only);
// destroying it stops the routine and every routine it awaits.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    const Time* time = nullptr;
    std::exception_ptr error;

    promise_type() = default;
    // Member coroutines of components know their World's clocks from the start.
    template <class Self, class... Args>
    requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
    explicit promise_type(Self& self, Args&&...) : time(RoutineTimeOf(self)) {}

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    void Arm();
    void SetTime(const Time* t) {
      if (time == nullptr) time = t;
      if (!wait.armed) Arm();
    }

    // Awaiting another routine: this one resumes after the inner one returns.
    struct NestedAwaiter;
    NestedAwaiter await_transform(Routine&& inner);

    // Anything with IsDone() (a load handle) can be awaited: checked every frame.
    template <class H>
    requires requires(const H& h) {
      { h.IsDone() } -> std::convertible_to<bool>;
    }
    auto await_transform(const H& handle);

    template <class A>
    A&& await_transform(A&& a) {
      return std::forward<A>(a);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  // Gives the clocks to a routine that was not started by a component.
  void AttachTime(const Time* t) {
    if (handle_) handle_.promise().SetTime(t);
  }

  enum class Phase { Frame, FixedStep, EndOfFrame };
  // Advances the routine by one scheduler tick of the given phase: the
  // innermost awaited routine resumes when its wait is met, and each routine
  // that returns resumes the one that awaited it in the same tick.
  // Returns true once the whole routine has returned.
  bool Tick(Phase phase);
  std::exception_ptr Error() const { return handle_ ? handle_.promise().error : nullptr; }

 private:
  friend struct promise_type::NestedAwaiter;
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  static bool TickHandle(Handle h, Phase phase);
  Handle handle_;
};

struct Routine::promise_type::NestedAwaiter {
  Routine inner;
  bool await_ready() const noexcept { return inner.Done(); }
  void await_suspend(std::coroutine_handle<promise_type> h) {
    auto& p = h.promise();
    p.wait = {};
    p.wait.kind = RoutineWait::Kind::Nested;
    p.wait.nested = inner.handle_;
    p.wait.armed = true;
    if (p.time) inner.handle_.promise().SetTime(p.time);
  }
  void await_resume();
};
inline Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& inner) {
  return NestedAwaiter{std::move(inner)};
}

// ---- Awaitables -------------------------------------------------------------

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = std::move(wait);
    h.promise().Arm();
  }
  void await_resume() const noexcept {}
};
inline WaitAwaiter MakeWait(RoutineWait::Kind kind, double duration = 0, std::function<bool()> pred = {}) {
  RoutineWait w;
  w.kind = kind;
  w.duration = duration;
  w.pred = std::move(pred);
  return WaitAwaiter{std::move(w)};
}
// The compiler this project builds with (GCC 12) destroys a temporary of a
// co_await expression twice when it has a destructor of its own: a condition
// lambda that captures a shared_ptr or a std::function by value would drop
// its count twice and free what the routine still uses. Such a condition
// must be named before the co_await (`auto ready = [p] {...}; co_await
// Until(ready);`); captures of this, references, pointers and numbers are fine.
template <class F>
constexpr void CheckConditionTemporary() {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "name a condition that owns resources before awaiting it (see CheckConditionTemporary)");
}

}  // namespace detail

// When a wait ends. No wait ends in the frame it began (the frame whose
// Update, routine tick or fixed step awaited it), so a loop of any waits
// moves on by at least one frame per turn and can never spin within one.
// Frame waits resume in the frame's routine tick, after Update.

// Resumes on the next rendered frame, after Update.
inline detail::WaitAwaiter NextFrame() { return detail::MakeWait(RoutineWait::Kind::NextFrame); }
// Resumes at the end of the current frame, after LateUpdate and the late
// frame work, before the frame's destroys: the one wait that ends in the
// frame it began. Awaited from an end-of-frame routine itself, it ends at the
// next frame's end.
inline detail::WaitAwaiter EndOfFrame() { return detail::MakeWait(RoutineWait::Kind::EndOfFrame); }
// Resumes after the next fixed step.
inline detail::WaitAwaiter NextFixedStep() { return detail::MakeWait(RoutineWait::Kind::NextFixedStep); }
// Resumes on the first later frame by which s seconds of scaled time have
// passed. Seconds(0) (or less) resumes on the next frame, as NextFrame does,
// even under time scale 0; a positive wait under time scale 0 waits until
// time runs again.
inline detail::WaitAwaiter Seconds(double s) { return detail::MakeWait(RoutineWait::Kind::ScaledSeconds, s); }
// As Seconds, on real (unscaled) time: RealSeconds(0) resumes on the next frame.
inline detail::WaitAwaiter RealSeconds(double s) {
  return detail::MakeWait(RoutineWait::Kind::RealSeconds, s);
}
// Resumes on the first frame on which pred() is true (tested from the next frame on).
template <class F>
detail::WaitAwaiter Until(F&& pred) {
  detail::CheckConditionTemporary<F>();
  return detail::MakeWait(RoutineWait::Kind::Until, 0, std::function<bool()>(std::forward<F>(pred)));
}
// Resumes on the first frame on which pred() is false.
template <class F>
detail::WaitAwaiter While(F&& pred) {
  detail::CheckConditionTemporary<F>();
  return detail::MakeWait(RoutineWait::Kind::While, 0, std::function<bool()>(std::forward<F>(pred)));
}

template <class H>
requires requires(const H& h) {
  { h.IsDone() } -> std::convertible_to<bool>;
}
auto Routine::promise_type::await_transform(const H& handle) {
  const H* p = &handle;
  return detail::MakeWait(RoutineWait::Kind::Until, 0, [p] { return p->IsDone(); });
}

}  // namespace engine
