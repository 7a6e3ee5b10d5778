#include "game/battle/hud/BattleBanner.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void BattleBanner::OnEnable() {
  shown_seconds_ = 0;
  SetAlpha(fade_seconds > 0 ? 0.0f : 1.0f);
}

void BattleBanner::Update() {
  shown_seconds_ += static_cast<float>(world().time().delta);
  if (shown_seconds_ >= show_seconds) {
    object().SetActive(false);
    return;
  }
  if (fade_seconds <= 0) return;
  const float in = shown_seconds_ / fade_seconds;
  const float out = (show_seconds - shown_seconds_) / fade_seconds;
  SetAlpha(std::clamp(std::min(in, out), 0.0f, 1.0f));
}

void BattleBanner::SetAlpha(float alpha) {
  if (auto* picture = object().GetComponent<engine::SpriteRenderer>()) picture->color.a = alpha;
}

void BattleBanner::Describe(engine::TypeBuilder<BattleBanner>& t) {
  t.Field("show_seconds", &BattleBanner::show_seconds).Field("fade_seconds", &BattleBanner::fade_seconds);
}

}  // namespace game
