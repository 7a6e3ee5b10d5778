#include "game/battle/effects/DamageNumericFactory.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/battle/effects/DamageNumericObject.h"

namespace game {

void DamageNumericFactory::Awake() {
  WorldService::Awake();
  recycle_objects_.reserve(32);
  if (!source.empty()) {
    source_template_ = world().resources().LoadTemplate(source);
    if (source_template_ == nullptr)
      world().log().Error("DamageNumericFactory: number template '" + source + "' not found");
  }
}

DamageNumericObject* DamageNumericFactory::Create(float x, float y, int value, DamageType type) {
  while (!recycle_objects_.empty()) {
    DamageNumericObject* number = recycle_objects_.front().Get();
    recycle_objects_.erase(recycle_objects_.begin());
    if (number == nullptr) continue;  // destroyed with its scene
    number->Init(this, x, y, value, type);
    number->object().SetActive(true);
    return number;
  }
  if (source_template_ == nullptr) return nullptr;
  engine::SceneObject* parent = root.Get() != nullptr ? root.Get() : &object();
  engine::SceneObject* clone = world().Instantiate(*source_template_, parent);
  if (clone == nullptr) return nullptr;
  clone->SetActive(true);
  auto* number = clone->GetComponent<DamageNumericObject>();
  if (number == nullptr) return nullptr;
  number->Init(this, x, y, value, type);
  return number;
}

std::string DamageNumericFactory::GetNumericSprite(int digit) const {
  if (digit < 0 || digit > 9 || static_cast<std::size_t>(digit) >= sprites.size()) return {};
  return sprites[static_cast<std::size_t>(digit)];
}

float DamageNumericFactory::GetScale(DamageType type, float t) const {
  switch (type) {
    case DamageType::NORMAL:
      return scale_normal.Evaluate(t);
    case DamageType::WEAK:
      return scale_weak.Evaluate(t);
    case DamageType::RESIST:
      return scale_resist.Evaluate(t);
    case DamageType::RECOVER:
      return scale_recover.Evaluate(t);
    case DamageType::SHIELD:
      return scale_shield.Evaluate(t);
    default:
      return 1.0f;
  }
}

engine::Color DamageNumericFactory::GetColor(DamageType type) const {
  switch (type) {
    case DamageType::WEAK:
      return color_weak;
    case DamageType::RESIST:
      return color_resist;
    case DamageType::RECOVER:
      return color_recover;
    case DamageType::SHIELD:
      return color_shield;
    default:
      return color_normal;
  }
}

void DamageNumericFactory::Recycle(DamageNumericObject* number) { recycle_objects_.emplace_back(number); }

void DamageNumericFactory::Describe(engine::TypeBuilder<DamageNumericFactory>& t) {
  t.Field("root", &DamageNumericFactory::root)
      .Field("sprites", &DamageNumericFactory::sprites)
      .Field("color_normal", &DamageNumericFactory::color_normal)
      .Field("color_weak", &DamageNumericFactory::color_weak)
      .Field("color_resist", &DamageNumericFactory::color_resist)
      .Field("color_recover", &DamageNumericFactory::color_recover)
      .Field("color_shield", &DamageNumericFactory::color_shield)
      .Field("scale_normal", &DamageNumericFactory::scale_normal)
      .Field("scale_weak", &DamageNumericFactory::scale_weak)
      .Field("scale_resist", &DamageNumericFactory::scale_resist)
      .Field("scale_recover", &DamageNumericFactory::scale_recover)
      .Field("scale_shield", &DamageNumericFactory::scale_shield)
      .Field("scale_jump", &DamageNumericFactory::scale_jump)
      .Field("total_frame", &DamageNumericFactory::total_frame)
      .Field("source", &DamageNumericFactory::source);
}

}  // namespace game
