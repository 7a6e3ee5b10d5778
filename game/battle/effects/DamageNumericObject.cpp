#include "game/battle/effects/DamageNumericObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/effects/DamageNumericFactory.h"
#include "game/battle/fighters/BattleObject.h"

namespace game {

engine::SpriteRenderer* DamageNumericObject::Digit(int index) const {
  switch (index) {
    case 0:
      return obj_00000.Get();
    case 1:
      return obj_0000.Get();
    case 2:
      return obj_000.Get();
    case 3:
      return obj_00.Get();
    case 4:
      return obj_0.Get();
    default:
      return nullptr;
  }
}

int DamageNumericObject::VisibleDigits() const {
  int n = 0;
  for (int i = 0; i < 5; ++i)
    if (engine::SpriteRenderer* r = Digit(i); r != nullptr && r->object().activeSelf()) ++n;
  return n;
}

void DamageNumericObject::Init(DamageNumericFactory* factory, float px, float py, int value, DamageType tag) {
  factory_.Reset(factory);
  x = px;
  y = py;
  if (auto* g = global_position.Get()) g->SetLocalPosition({px, py, 0});
  if (auto* h = higher_position.Get()) h->SetLocalRotation(0);
  if (auto* s = scale.Get()) s->SetLocalScale({1, 1, 1});

  const int d = std::min(value, kMaxShown);
  const bool shown[5] = {d > 9999, d >= 1000, d >= 100, d > 9, value > 0};
  int divisor = 10000;
  for (int i = 0; i < 5; ++i, divisor /= 10) {
    engine::SpriteRenderer* r = Digit(i);
    if (r == nullptr) continue;
    r->object().SetActive(shown[i]);
    if (factory != nullptr) {
      r->sprite = factory->GetNumericSprite((d / divisor) % 10);
      r->color = factory->GetColor(tag);
    }
  }
  RefreshPosition();

  cnt_ = 0;
  initialized_ = true;
  type_ = tag;

  const int angle = world().random().Range(0, 360);
  const float rad = static_cast<float>(angle) * (std::numbers::pi_v<float> / 180.0f);
  addX = std::cos(rad) * speed;
  addY = std::sin(rad) * speed;
}

void DamageNumericObject::RefreshPosition() {
  const int count = VisibleDigits();
  if (count == 0) return;
  // The ones digit sits furthest right; the row is centred on the point.
  const float ones_x = kDigitPitch * static_cast<float>(count - 1) / 2.0f;
  for (int i = 0; i < count; ++i) {
    engine::SpriteRenderer* r = Digit(4 - i);
    if (r == nullptr) continue;
    r->object().SetLocalPositionX(ones_x - kDigitPitch * static_cast<float>(i));
  }
}

void DamageNumericObject::End() {
  initialized_ = false;
  if (DamageNumericFactory* factory = factory_.Get()) factory->Recycle(this);
  object().SetActive(false);
}

void DamageNumericObject::FixedUpdate() {
  if (!initialized_ || !BattleObject::IsBattleControlable(world())) return;
  DamageNumericFactory* factory = factory_.Get();
  const int total = factory != nullptr ? factory->total_frame : 0;
  // A life of 0 steps (or none set) ends at once rather than dividing by 0.
  if (total <= 0) {
    End();
    return;
  }
  x += addX;
  y += addY;
  if (auto* g = global_position.Get()) g->SetLocalPosition({x, y, 0});
  const float t = static_cast<float>(cnt_) / static_cast<float>(total);
  if (auto* h = higher_position.Get())
    h->SetLocalPosition({0, max_high * factory->scale_jump.Evaluate(t), 0});
  if (auto* s = scale.Get()) {
    const float k = factory->GetScale(type_, t);
    s->SetLocalScale({k, k, 1});
  }
  ++cnt_;
  if (cnt_ >= total) End();
}

void DamageNumericObject::Describe(engine::TypeBuilder<DamageNumericObject>& t) {
  t.Field("global_position", &DamageNumericObject::global_position)
      .Field("higher_position", &DamageNumericObject::higher_position)
      .Field("obj_00000", &DamageNumericObject::obj_00000)
      .Field("obj_0000", &DamageNumericObject::obj_0000)
      .Field("obj_000", &DamageNumericObject::obj_000)
      .Field("obj_00", &DamageNumericObject::obj_00)
      .Field("obj_0", &DamageNumericObject::obj_0)
      .Field("scale", &DamageNumericObject::scale)
      .Field("speed", &DamageNumericObject::speed)
      .Field("max_high", &DamageNumericObject::max_high);
}

}  // namespace game
