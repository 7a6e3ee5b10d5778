#include "game/frame/widgets/SyncButtonPressedColorBehaviour.h"

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/frame/Utility.h"

namespace game {

void SyncButtonPressedColorBehaviour::Initialize() {
  if (is_initialized_) return;
  is_initialized_ = true;
  for (engine::Graphic* g :
       ComponentExtension::GetComponentsInChildrenWithoutSelf<engine::Graphic>(*this, false)) {
    sync_graphics_.emplace_back(g);
    default_colors_.emplace_back(engine::Ref<engine::Graphic>(g), g->color);
  }
}

engine::Color SyncButtonPressedColorBehaviour::PressedColor() const {
  if (auto* s = object().GetComponent<engine::Selectable>()) return s->pressed_color;
  return engine::Color{};
}

void SyncButtonPressedColorBehaviour::Darken() {
  auto& tweens = engine::TweenSystem::Of(world());
  const engine::Color pressed = PressedColor();
  auto& seq = tweens.NewSequence();
  seq.SetId(std::string(kPressededColorSequenceId)).SetLink(&object());
  for (const auto& ref : sync_graphics_) {
    engine::Graphic* g = ref.Get();
    if (g == nullptr) continue;
    const engine::Color c = g->color;
    seq.Join(tweens.Colour(g, {c.r * pressed.r, c.g * pressed.g, c.b * pressed.b, c.a * pressed.a}, 0.2f));
  }
}

// The colour sequences of this button only: sharing the id across buttons
// would stop another button's return half-way and leave it darkened.
void SyncButtonPressedColorBehaviour::Restore() {
  auto& tweens = engine::TweenSystem::Of(world());
  tweens.Kill(kPressededColorSequenceId, &object());
  auto& seq = tweens.NewSequence();
  seq.SetId(std::string(kPressededColorSequenceId)).SetLink(&object());
  for (const auto& [ref, color] : default_colors_)
    if (engine::Graphic* g = ref.Get()) seq.Join(tweens.Colour(g, color, 0.1f));
}

void SyncButtonPressedColorBehaviour::OnPointerDown(const engine::PointerEventData&) {
  Initialize();
  is_pressed_ = true;
  Darken();
}

void SyncButtonPressedColorBehaviour::OnPointerUp(const engine::PointerEventData&) {
  Initialize();
  is_pressed_ = false;
  Restore();
}

void SyncButtonPressedColorBehaviour::OnPointerExit(const engine::PointerEventData&) {
  Initialize();
  if (is_pressed_) Restore();
}

void SyncButtonPressedColorBehaviour::OnPointerEnter(const engine::PointerEventData&) {
  Initialize();
  if (is_pressed_) Darken();
}

}  // namespace game
