#include "game/battle/result/BattleResultBoxOpenAnimater.h"

#include <cstdint>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {
void SetAlpha(engine::Image* image, float a) {
  if (image != nullptr) image->color.a = a;
}
}  // namespace

void BattleResultBoxOpenAnimater::PlayAnime() {
  if (engine::Image* c = box_close.Get()) c->color = engine::Color{1, 1, 1, 1};
  if (engine::Image* o = box_open.Get()) {
    o->color = engine::Color{1, 1, 1, 0};
    o->object().SetLocalPosition({0, 0, 0});
  }
  for (engine::RoutineId& id : routines_) {
    if (id != 0) StopRoutine(id);
    id = 0;
  }
  for (int k = 0; k < kSpanCount; ++k) {
    // A span of length 0 ends inside StartRoutine and clears its mark there.
    engine::RoutineId& slot = routines_[static_cast<std::size_t>(k)];
    slot = kStarting;
    const engine::RoutineId id = StartRoutine(CoSpan(static_cast<Span>(k)));
    if (slot == kStarting) slot = id;
  }
}

float BattleResultBoxOpenAnimater::DelayOf(Span span) const {
  switch (span) {
    case Span::CloseFadeOut:
    case Span::OpenFadeIn:
    case Span::OpenJump:
      return delay_close_fade_out;
    case Span::OpenFadeOut:
      return delay_open_fade_out;
    case Span::ItemScale:
      return delay_item_scale;
    default:
      return 0;
  }
}

float BattleResultBoxOpenAnimater::LengthOf(Span span) const {
  switch (span) {
    case Span::CloseShakePos:
    case Span::CloseShakeAngle:
      return shake_time;
    case Span::CloseFadeOut:
    case Span::OpenFadeIn:
      return close_fade_out_time;
    case Span::OpenJump:
      return open_jump_time;
    case Span::OpenFadeOut:
      return open_fade_out_time;
    case Span::ItemScale:
      return item_scale_time;
    default:
      return 0;
  }
}

void BattleResultBoxOpenAnimater::Apply(Span span, float t) {
  engine::Image* close = box_close.Get();
  engine::Image* open = box_open.Get();
  switch (span) {
    case Span::CloseShakePos:
      if (close) close->object().SetLocalPosition({shake_anime_curve.Evaluate(t) * shake_pos, 0, 0});
      break;
    case Span::CloseShakeAngle:
      if (close) close->object().SetLocalRotation(shake_anime_curve.Evaluate(t) * shake_angle);
      break;
    case Span::CloseFadeOut:
      SetAlpha(close, fade_out_curve.Evaluate(t));
      break;
    case Span::OpenFadeIn:
      SetAlpha(open, 1.0f - fade_out_curve.Evaluate(t));
      break;
    case Span::OpenJump:
      if (open) open->object().SetLocalPosition({0, open_jump_curve.Evaluate(t) * open_height, 0});
      break;
    case Span::OpenFadeOut:
      SetAlpha(open, fade_out_curve.Evaluate(t));
      break;
    case Span::ItemScale:
      if (engine::SceneObject* icon = item_icon.Get()) {
        const float s = item_scale_curve.Evaluate(t) * item_scale_final;
        icon->SetLocalScale({s, s, 1});
      }
      break;
    default:
      break;
  }
}

// The shake and the jump keep their last evaluated position.
void BattleResultBoxOpenAnimater::Finish(Span span) {
  switch (span) {
    case Span::CloseFadeOut:
      SetAlpha(box_close.Get(), 0);
      break;
    case Span::OpenFadeIn:
      SetAlpha(box_open.Get(), 1);
      break;
    case Span::OpenFadeOut:
      SetAlpha(box_open.Get(), 0);
      break;
    case Span::ItemScale:
      if (engine::SceneObject* icon = item_icon.Get())
        icon->SetLocalScale({item_scale_final, item_scale_final, 1});
      break;
    default:
      break;
  }
}

engine::Routine BattleResultBoxOpenAnimater::CoSpan(Span span) {
  const float delay = DelayOf(span);
  if (delay > 0) co_await engine::Seconds(delay);
  const float length = LengthOf(span);
  const std::int64_t start = world().clock().NowMillis();
  while (true) {
    const float elapsed = static_cast<float>(world().clock().NowMillis() - start) / 1000.0f;
    if (!(elapsed < length)) break;
    Apply(span, elapsed / length);
    co_await engine::NextFrame();
  }
  Finish(span);
  routines_[static_cast<std::size_t>(span)] = 0;
}

void BattleResultBoxOpenAnimater::Describe(engine::TypeBuilder<BattleResultBoxOpenAnimater>& t) {
  using B = BattleResultBoxOpenAnimater;
  t.Field("box_close", &B::box_close)
      .Field("box_open", &B::box_open)
      .Field("item_icon", &B::item_icon)
      .Field("shake_anime_curve", &B::shake_anime_curve)
      .Field("fade_out_curve", &B::fade_out_curve)
      .Field("open_jump_curve", &B::open_jump_curve)
      .Field("item_scale_curve", &B::item_scale_curve)
      .Field("shake_time", &B::shake_time)
      .Field("delay_close_fade_out", &B::delay_close_fade_out)
      .Field("close_fade_out_time", &B::close_fade_out_time)
      .Field("shake_pos", &B::shake_pos)
      .Field("shake_angle", &B::shake_angle)
      .Field("delay_open_fade_out", &B::delay_open_fade_out)
      .Field("open_fade_out_time", &B::open_fade_out_time)
      .Field("open_height", &B::open_height)
      .Field("open_jump_time", &B::open_jump_time)
      .Field("delay_item_scale", &B::delay_item_scale)
      .Field("item_scale_time", &B::item_scale_time)
      .Field("item_scale_final", &B::item_scale_final)
      .Action("PlayAnime", &B::PlayAnime);
}

}  // namespace game
