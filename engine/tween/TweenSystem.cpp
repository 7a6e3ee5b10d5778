/*
 * Makes tweens, keeps them in one list and steps them once per frame from work registered in the
 * World's Late stage. The makers go through Add, which appends to tweens_ and returns a reference
 * for chaining settings. Within a frame slots are emptied or their tweens killed, but not erased,
 * so indexes stay good while callbacks run. Advance steps the list first and sweeps out the empty
 * and dead slots last.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

TweenSystem::TweenSystem(World& world) : world_(world) {
  frame_work_id_ = world.AddFrameWork(FrameStage::Late, [this] {
    const Time& t = world_.time();
    Advance(t.delta, t.unscaled_delta);
  });
}

TweenSystem::~TweenSystem() {
  // The frame work captures this, so it is withdrawn before the tweens go.
  world_.RemoveFrameWork(frame_work_id_);
  tweens_.clear();
}

TweenSystem& TweenSystem::Of(World& world) { return world.State<TweenSystem>(); }

template <class T, class... Args>
T& TweenSystem::Add(Args&&... args) {
  // Each tween has its own heap allocation, so the reference stays good when tweens_ grows or
  // Extract moves the ownership. It ends when Advance sweeps a dead tween.
  auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
  T& ref = *owned;
  tweens_.push_back(std::move(owned));
  return ref;
}

Vec3Tween& TweenSystem::Move(SceneObject* target, Vec3 to, float duration) {
  // A null target is logged but a tween is still made, because the caller needs a reference to
  // chain on.
  if (target == nullptr) world_.log().Error("tween: move of no object");
  return Add<Vec3Tween>(target, Vec3Tween::Property::Position, to, duration);
}

Vec3Tween& TweenSystem::Scale(SceneObject* target, Vec3 to, float duration) {
  if (target == nullptr) world_.log().Error("tween: scale of no object");
  return Add<Vec3Tween>(target, Vec3Tween::Property::Scale, to, duration);
}

RotateTween& TweenSystem::Rotate(SceneObject* target, float to_degrees, float duration) {
  if (target == nullptr) world_.log().Error("tween: rotation of no object");
  return Add<RotateTween>(target, to_degrees, duration);
}

ColorTween& TweenSystem::Fade(Component* target, float to_alpha, float duration) {
  // ColorTarget is not a base of Component, so the cast looks across the object's full type.
  if (target == nullptr || dynamic_cast<ColorTarget*>(target) == nullptr)
    world_.log().Error("tween: fade of a component that has no colour");
  // Only to_alpha counts here: the true selects alpha-only, so the white is filler.
  return Add<ColorTween>(target, Color{1, 1, 1, to_alpha}, true, duration);
}

ColorTween& TweenSystem::Colour(Component* target, Color to, float duration) {
  if (target == nullptr || dynamic_cast<ColorTarget*>(target) == nullptr)
    world_.log().Error("tween: colour of a component that has no colour");
  return Add<ColorTween>(target, to, false, duration);
}

ValueTween& TweenSystem::Value(float from, float to, float duration, std::function<void(float)> setter) {
  return Add<ValueTween>(from, to, duration, std::move(setter));
}

Tween& TweenSystem::DelayedCall(float seconds, std::function<void()> fn) {
  // The wait is the tween's duration, not its delay: a call after 2 seconds is a 2 second tween
  // with no setter, and its completion runs fn.
  Tween& t = Add<ValueTween>(0.0f, 1.0f, seconds, std::function<void(float)>());
  t.SetEase(Ease::Linear).OnComplete(std::move(fn));
  return t;
}

Sequence& TweenSystem::NewSequence() { return Add<Sequence>(); }

// An empty id or a null target means no filter on that point; with both, every living top-level
// tween is killed. The target is compared with the tween's link, so SetLink changes what matches.
int TweenSystem::Kill(std::string_view id, const SceneObject* target, bool complete) {
  int n = 0;
  // Index loop: a completion callback may add tweens.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Tween* t = tweens_[i].get();
    if (t == nullptr || !t->IsAlive()) continue;
    if (!id.empty() && t->id() != id) continue;
    if (target != nullptr && t->link() != target) continue;
    t->Kill(complete);
    ++n;
  }
  return n;
}

int TweenSystem::KillById(std::string_view id, bool complete) {
  // Kill would take an empty id as matching everything, so it stops here.
  if (id.empty()) return 0;
  return Kill(id, nullptr, complete);
}

int TweenSystem::KillByTarget(const SceneObject* target, bool complete) {
  if (target == nullptr) return 0;
  return Kill({}, target, complete);
}

int TweenSystem::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t && t->IsAlive(); }));
}

std::unique_ptr<Tween> TweenSystem::Extract(Tween* tween) {
  // The slot is left null instead of erased, so a loop running over tweens_ by index keeps its
  // place. A tween that is not at the top level gives null.
  for (auto& slot : tweens_)
    if (slot.get() == tween) return std::move(slot);
  return nullptr;
}

void TweenSystem::Advance(double scaled_delta, double unscaled_delta) {
  // Tweens made while stepping join the list behind n and wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Fetched afresh by index, since a callback may add a tween and make the vector reallocate.
    Tween* t = tweens_[i].get();
    if (t == nullptr || !t->IsAlive()) continue;
    t->Step(t->unscaled() ? unscaled_delta : scaled_delta);
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t == nullptr || !t->IsAlive(); });
}

}  // namespace engine
