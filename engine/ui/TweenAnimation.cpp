/*
 * Turns a set of designer fields into one tween and steers it afterwards. Make builds it once,
 * from Start or from the first control that needs it, and keeps only a handle, as the tween may be
 * killed before the component goes. The control methods look the handle up on each call and do
 * nothing when it gives null. Completion and rewind reach the designer events through callbacks
 * that hold a Ref to the component.
 */
#include "engine/ui/TweenAnimation.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
Component* ColorTargetOn(SceneObject& o) {
  for (const auto& c : o.components())
    if (!c->IsBeingDestroyed() && dynamic_cast<ColorTarget*>(c.get()) != nullptr) return c.get();
  return nullptr;
}
}  // namespace

void TweenAnimation::Start() {
  if (!made_) Make(auto_play);
}

void TweenAnimation::OnDestroy() {
  if (Tween* t = handle_.Get()) t->Kill();
}

void TweenAnimation::Make(bool play) {
  // Set first, so even a failed build counts and is not tried again.
  made_ = true;
  SceneObject* t = target ? target.Get() : &object();
  TweenSystem& tweens = TweenSystem::Of(world());
  Tween* tween = nullptr;
  switch (kind) {
    case Kind::Move:
    case Kind::Scale: {
      // A "from" animation starts at end_value and plays back to where the object is.
      const bool move = kind == Kind::Move;
      // Read when the tween is built: an object moved before then ends a "from" animation at its
      // new place.
      const Vec3 property = move ? t->LocalPosition() : t->LocalScale();
      const Vec3 to = is_from ? property : end_value;
      auto& v = move ? tweens.Move(t, to, duration) : tweens.Scale(t, to, duration);
      // With end_value (0, 0, 0) and a present scale of (1, 1, 1), the object jumps to 0 here and
      // the tween runs from 0 to 1. The direct set puts it there at once, even while a delay or
      // pause holds the tween.
      if (is_from) {
        v.From(end_value);
        if (move)
          t->SetLocalPosition(end_value);
        else
          t->SetLocalScale(end_value);
      }
      tween = &v;
      break;
    }
    case Kind::Rotate: {
      const float now = t->LocalRotation();
      auto& r = tweens.Rotate(t, is_from ? now : end_value.x, duration);
      if (is_from) {
        r.From(end_value.x);
        t->SetLocalRotation(end_value.x);
      }
      tween = &r;
      break;
    }
    case Kind::Fade:
    case Kind::Colour: {
      Component* c = ColorTargetOn(*t);
      auto* ct = c ? dynamic_cast<ColorTarget*>(c) : nullptr;
      const Color now = ct ? ct->TweenColor() : Color{};
      // A fade keeps the present red, green and blue, so that the "from" case below alters alpha
      // alone.
      Color end = kind == Kind::Fade ? Color{now.r, now.g, now.b, end_alpha} : end_color;
      auto& f = kind == Kind::Fade ? tweens.Fade(c, is_from ? now.a : end_alpha, duration)
                                   : tweens.Colour(c, is_from ? now : end_color, duration);
      if (is_from && ct) {
        f.From(end);
        ct->SetTweenColor(end);
      }
      tween = &f;
      break;
    }
  }
  if (tween == nullptr) {
    world().log().Error("TweenAnimation on '" + object().Path() + "': unknown kind " +
                        std::to_string(static_cast<int>(kind)) + "; nothing plays");
    return;
  }
  const Ref<TweenAnimation> self(this);
  // The link is the object holding this component, even when target names another.
  tween->SetEase(ease)
      .SetDelay(delay)
      .SetLoops(loops, loop_type)
      .SetId(id)
      .SetUnscaled(unscaled)
      .SetAutoKill(auto_kill)
      .SetLink(&object())
      .OnComplete([self] {
        if (TweenAnimation* a = self.Get()) a->on_complete.Invoke(a->object());
      })
      .OnRewind([self] {
        if (TweenAnimation* a = self.Get()) a->on_rewind.Invoke(a->object());
      });
  if (!play) tween->Pause();
  handle_ = tween->handle();
}

Tween* TweenAnimation::tween() {
  // Tests made_, not the handle, so a killed tween is not rebuilt and the callers get null. One
  // made here starts paused, leaving the direction to the caller.
  if (!made_) Make(false);
  return handle_.Get();
}

void TweenAnimation::Play() {
  // Make(true) leaves the new tween unpaused, and a later Start finds made_ set and skips its own
  // build, whatever auto_play says.
  if (!made_) return Make(true);
  if (Tween* t = handle_.Get()) t->Play();
}

void TweenAnimation::PlayForward() {
  if (!made_) return Make(true);
  if (Tween* t = handle_.Get()) t->PlayForward();
}

void TweenAnimation::PlayBackwards() {
  if (Tween* t = tween()) t->PlayBackwards();
}

void TweenAnimation::PlayBackwardsFromEnd() {
  Tween* t = tween();
  if (t == nullptr) return;
  // A negative duration gives no end to jump to; the tween then runs back from where it stands.
  if (t->FullDuration() >= 0) t->Goto(t->FullDuration(), false);
  t->PlayBackwards();
}

void TweenAnimation::Restart() {
  if (Tween* t = tween()) t->Restart();
}

void TweenAnimation::Pause() {
  // Reads the handle directly, so a pause before Start makes nothing and auto_play still takes
  // effect.
  if (Tween* t = handle_.Get()) t->Pause();
}

void TweenAnimation::Complete() {
  if (Tween* t = tween()) t->Complete();
}

void TweenAnimation::Describe(TypeBuilder<TweenAnimation>& t) {
  t.Field("kind", &TweenAnimation::kind)
      .Field("target", &TweenAnimation::target)
      .Field("duration", &TweenAnimation::duration)
      .Field("delay", &TweenAnimation::delay)
      .Field("ease", &TweenAnimation::ease)
      .Field("loops", &TweenAnimation::loops)
      .Field("loop_type", &TweenAnimation::loop_type)
      .Field("end_value", &TweenAnimation::end_value)
      .Field("end_alpha", &TweenAnimation::end_alpha)
      .Field("end_color", &TweenAnimation::end_color)
      .Field("is_from", &TweenAnimation::is_from)
      .Field("auto_play", &TweenAnimation::auto_play)
      .Field("auto_kill", &TweenAnimation::auto_kill)
      .Field("unscaled", &TweenAnimation::unscaled)
      .Field("id", &TweenAnimation::id)
      .Field("on_complete", &TweenAnimation::on_complete)
      .Field("on_rewind", &TweenAnimation::on_rewind)
      .Action("Play", &TweenAnimation::Play)
      .Action("PlayForward", &TweenAnimation::PlayForward)
      .Action("PlayBackwards", &TweenAnimation::PlayBackwards)
      .Action("PlayBackwardsFromEnd", &TweenAnimation::PlayBackwardsFromEnd)
      .Action("Restart", &TweenAnimation::Restart)
      .Action("Pause", &TweenAnimation::Pause)
      .Action("Complete", &TweenAnimation::Complete);
}

}  // namespace engine
