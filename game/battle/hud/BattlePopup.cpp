#include "game/battle/hud/BattlePopup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/battle/scene/Scene_Battle.h"

namespace game {

// An object that starts hidden wakes only when Play shows it: hiding it
// then would leave the line playing unseen and never idle, so only an idle
// popup hides itself.
void BattlePopup::Awake() {
  if (state_ == State::None) object().SetActive(false);
}

void BattlePopup::SetAlpha(float alpha) {
  alpha_ = alpha;
  if (engine::CanvasGroup* g = canvas_group_target.Get()) g->alpha = alpha;
}

void BattlePopup::Play(const std::string& text) {
  message_text_ = text;
  if (engine::Text* t = message_text.Get()) t->text = text;
  object().SetLocalPosition(default_pos_y);
  SetAlpha(alpha_curve.Evaluate(0));
  cnt_ = 0;
  state_ = State::Playing;
  object().SetActive(true);
}

void BattlePopup::FixedUpdate() {
  if (!Scene_Battle::IsControlable(world()) || state_ != State::Playing) return;
  // A length of 0 or less ends the showing on its first step.
  const float t = animation_frame > 0 ? static_cast<float>(cnt_) / static_cast<float>(animation_frame) : 1.0f;
  SetAlpha(alpha_curve.Evaluate(t));
  const float p = position_curve.Evaluate(t);
  object().SetLocalPosition(default_pos_y + (finish_pos_y - default_pos_y) * p);
  if (cnt_ >= animation_frame) {
    state_ = State::None;
    idle_frame_ = world().time().frame_count;
    object().SetActive(false);
  }
  ++cnt_;
}

void BattlePopup::Describe(engine::TypeBuilder<BattlePopup>& t) {
  t.Field("default_pos_y", &BattlePopup::default_pos_y)
      .Field("finish_pos_y", &BattlePopup::finish_pos_y)
      .Field("animation_frame", &BattlePopup::animation_frame)
      .Field("alpha_curve", &BattlePopup::alpha_curve)
      .Field("position_curve", &BattlePopup::position_curve)
      .Field("message_text", &BattlePopup::message_text)
      .Field("canvas_group_target", &BattlePopup::canvas_group_target);
}

}  // namespace game
