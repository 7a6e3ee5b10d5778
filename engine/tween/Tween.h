#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Component;
class SceneObject;
class Tween;
class TweenSystem;

enum class LoopType : int { Restart = 0, Yoyo = 1 };

// What colour and fade tweens act on (images, texts, groups).
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color TweenColor() const = 0;
  virtual void SetTweenColor(Color c) = 0;
};

// A small value naming one tween; reads as empty once the tween is killed.
struct TweenHandle {
  TweenSystem* system = nullptr;
  HandleTable::Id id{};
  Tween* Get() const;
  Tween* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
};

// One animation over time. Time only moves through Step(dt); the value is set
// through Update(t), t being the linear progress of one loop in 0..1, eased
// there. A tween's start value is taken the first time it is applied, so a
// tween that follows another in a sequence starts where the first one ended.
//
// Timing: the delay runs once, before the first loop. A tween added before the
// tween stage of a frame takes its first step in that frame, with that
// frame's time. A zero duration completes on the first step with the end
// value. Callbacks never run once the linked object (by default the tween's
// target) is gone: the tween is killed silently instead.
class Tween {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- Settings (chainable) ----
  // The default ease is OutQuad.
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: 1 plays once, -1 loops for ever (not inside a sequence).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  // Runs on real time: on under time scale 0 too.
  Tween& SetUnscaled(bool on = true);
  // Killed on completion (default); off keeps it for playing backwards.
  Tween& SetAutoKill(bool on);
  // The tween dies with this object (null: with nothing).
  Tween& SetLink(SceneObject* object);
  // Runs when the tween reaches its end playing forward.
  Tween& OnComplete(std::function<void()> fn);
  // Runs when the tween reaches its start playing backwards.
  Tween& OnRewind(std::function<void()> fn);

  // ---- Control ----
  void Play();
  void Pause();
  void PlayForward();
  // Plays towards the start; reaching it runs OnRewind (on the next step even
  // when the tween is already at its start).
  void PlayBackwards();
  // Back to the start (applied at once, without callbacks), delay again, forward.
  void Restart();
  // Jumps to a time of the whole tween (clamped), applied at once without callbacks.
  void Goto(double seconds, bool and_play);
  // Jumps to the end and completes it: OnComplete runs, auto-kill applies.
  void Complete();
  // Stops it for good; with complete, it first jumps to the end and completes.
  void Kill(bool complete = false);

  // ---- State ----
  bool IsAlive() const { return !killed_; }
  bool IsPlaying() const { return playing_ && !killed_; }
  bool IsComplete() const { return complete_; }
  bool IsBackwards() const { return backwards_; }
  float Duration() const { return duration_; }
  // One loop times the loops, without the delay; negative for endless loops.
  double FullDuration() const;
  double Elapsed() const { return elapsed_; }
  float Delay() const { return delay_; }
  Ease ease() const { return ease_; }
  bool unscaled() const { return unscaled_; }
  const std::string& id() const { return id_; }
  SceneObject* link() const { return link_.Get(); }
  TweenHandle handle() const;

  // ---- Composition ----
  // Applies the tween at linear progress t (0..1) of one loop.
  virtual void Update(float t);
  // Advances the time by dt seconds in the playing direction and applies it.
  void Step(double dt);

 protected:
  Tween(TweenSystem& system, float duration);
  // Sets the animated value at eased progress e.
  virtual void Apply(float e) = 0;
  // Takes the start value; runs once, before the first Apply.
  virtual void Capture() {}
  // Called by Restart after its jump back: the next step counts as the first.
  virtual void ResetTimeline() {}
  // Applies the tween at a time of its whole run (0..FullDuration).
  void Seek(double local, bool forward);
  bool LinkAlive() const { return !has_link_ || static_cast<bool>(link_); }
  TweenSystem& system() const { return *system_; }
  bool silent_ = false;  // jumps made by Restart and Goto run no callbacks

 private:
  friend class TweenSystem;
  friend class Sequence;
  void RunEnd(bool reached_end);

  TweenSystem* system_;
  HandleTable::Id handle_id_{};
  float duration_;
  float delay_ = 0;
  double delay_left_ = 0;
  double elapsed_ = 0;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  std::string id_;
  bool unscaled_ = false;
  bool auto_kill_ = true;
  bool playing_ = true;
  bool backwards_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool captured_ = false;
  bool in_sequence_ = false;
  bool has_link_ = false;
  Ref<SceneObject> link_;
  std::function<void()> on_complete_;
  std::function<void()> on_rewind_;
};

// Move (local position) or scale of an object.
class Vec3Tween : public Tween {
 public:
  enum class Property { Position, Scale };
  Vec3Tween(TweenSystem& system, SceneObject* target, Property property, Vec3 to, float duration);
  // Starts from this value instead of the value found when it starts.
  Vec3Tween& From(Vec3 from);

 protected:
  void Capture() override;
  void Apply(float e) override;

 private:
  Ref<SceneObject> target_;
  Property property_;
  Vec3 to_;
  std::optional<Vec3> from_;
};

// Rotation of an object, degrees.
class RotateTween : public Tween {
 public:
  RotateTween(TweenSystem& system, SceneObject* target, float to, float duration);
  RotateTween& From(float from);

 protected:
  void Capture() override;
  void Apply(float e) override;

 private:
  Ref<SceneObject> target_;
  float to_;
  std::optional<float> from_;
};

// Colour, or only the alpha (a fade), of a component that is a ColorTarget.
class ColorTween : public Tween {
 public:
  ColorTween(TweenSystem& system, Component* target, Color to, bool alpha_only, float duration);
  ColorTween& From(Color from);

 protected:
  void Capture() override;
  void Apply(float e) override;

 private:
  ColorTarget* Target() const;
  Ref<Component> target_;
  Color to_;
  bool alpha_only_;
  std::optional<Color> from_;
};

// A float value handed to a setter; linked to nothing unless SetLink is given.
class ValueTween : public Tween {
 public:
  ValueTween(TweenSystem& system, float from, float to, float duration, std::function<void(float)> setter);

 protected:
  void Apply(float e) override;

 private:
  float from_, to_;
  std::function<void(float)> setter_;
};

// Tweens and callbacks placed on one time line. The sequence's ease maps its
// whole time line. A child runs only while the sequence's position passes
// through its span, so a child that has not been reached keeps its value
// untouched; callbacks run when the position crosses their time in either
// direction.
class Sequence : public Tween {
 public:
  explicit Sequence(TweenSystem& system);
  ~Sequence() override;
  // Each call takes a tween made by the same system and not yet stepped; the
  // sequence owns it from then on. Its delay becomes an offset.
  Sequence& Append(Tween& tween);
  Sequence& Join(Tween& tween);  // at the start of the last appended or inserted tween
  Sequence& Insert(float at, Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 protected:
  void Apply(float e) override;
  void ResetTimeline() override;

 private:
  struct Item {
    double start = 0;
    double length = 0;
    std::unique_ptr<Tween> tween;  // null for a callback
    std::function<void()> callback;
  };
  void Add(double at, Tween& tween);
  std::vector<Item> items_;
  double last_start_ = 0;
  double end_ = 0;
  double pos_ = -1;  // position last applied; -1 before the first
};

}  // namespace engine
