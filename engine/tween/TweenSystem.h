#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace engine {

class World;

// The World's tweens (World-held state: world.State<TweenSystem>()). Every
// playing tween advances once per frame in the Late stage, after LateUpdate:
// on scaled frame time, or on real time when it is unscaled. Tweens made
// during that stage (in a callback) take their first step on the next frame.
class TweenSystem {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  static TweenSystem& Of(World& world);

  // Each maker starts a tween playing; a null target is a logged error and
  // gives a tween that changes nothing.
  Vec3Tween& Move(SceneObject* target, Vec3 to, float duration);
  Vec3Tween& Scale(SceneObject* target, Vec3 to, float duration);
  RotateTween& Rotate(SceneObject* target, float to_degrees, float duration);
  // target must be a ColorTarget (an image, a text, a canvas group).
  ColorTween& Fade(Component* target, float to_alpha, float duration);
  ColorTween& Colour(Component* target, Color to, float duration);
  ValueTween& Value(float from, float to, float duration, std::function<void(float)> setter);
  // Runs fn after the given seconds; link it to the object whose code fn runs.
  Tween& DelayedCall(float seconds, std::function<void()> fn);
  Sequence& NewSequence();

  // Kill the matching tweens (not those inside a sequence); return how many.
  int KillById(std::string_view id, bool complete = false);
  int KillByTarget(const SceneObject* target, bool complete = false);
  int Kill(std::string_view id, const SceneObject* target, bool complete = false);

  // Tweens alive at the top level (not counting those inside sequences).
  int ActiveCount() const;
  Tween* Resolve(HandleTable::Id id) const { return static_cast<Tween*>(handles_.Resolve(id)); }

  // One frame: every top-level tween steps by its clock's delta.
  void Advance(double scaled_delta, double unscaled_delta);

  World& world() const { return world_; }

 private:
  friend class Tween;
  friend class Sequence;
  template <class T, class... Args>
  T& Add(Args&&... args);
  HandleTable::Id Acquire(Tween* t) { return handles_.Acquire(t); }
  void Release(HandleTable::Id id) { handles_.Release(id); }
  // Takes a top-level tween out of the frame list (it joins a sequence).
  std::unique_ptr<Tween> Extract(Tween* tween);

  World& world_;
  int frame_work_id_ = 0;
  HandleTable handles_;
  std::vector<std::unique_ptr<Tween>> tweens_;  // top level, in order of making; null once extracted
};

}  // namespace engine
