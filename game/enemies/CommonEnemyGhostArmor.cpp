#include "game/enemies/CommonEnemyGhostArmor.h"

#include <string>

#include "engine/codec/JsonRecord.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/enemies/EnemyAnimeController.h"
#include "game/enemies/EnemyKindSupport.h"

namespace game {

void CommonEnemyGhostArmor::Start() { distortion_material_ = distortion_material_base; }

bool CommonEnemyGhostArmor::HasParts() {
  if (sprite.Get() != nullptr && !default_material.shader.empty() && !distortion_material_base.shader.empty())
    return true;
  if (!warned_no_parts_) {
    warned_no_parts_ = true;
    world().log().Warning("CommonEnemyGhostArmor: object '" + object().Path() +
                          "' lacks its 'sprite', 'default_material' or 'distortion_material_base'; "
                          "it fades nothing");
  }
  return false;
}

void CommonEnemyGhostArmor::SetFade(float value) {
  if (!HasParts()) return;
  distortion_material_.SetFloat(kFadeProperty, value);
  sprite.Get()->material = distortion_material_;
}

void CommonEnemyGhostArmor::ResetFade() {
  trans_move_cnt_ = 0;
  transparent_frame_cnt_ = 0;
  SetFade(0.0f);
}

void CommonEnemyGhostArmor::initializeCommonEnemy() {
  ResetFade();
  tp_state_ = TransparentState::None;
  is_muteki_ = false;
  CommonEnemy::initializeCommonEnemy();
}

void CommonEnemyGhostArmor::OnStunEnd() {
  ResetFade();
  tp_state_ = TransparentState::Vanish;
  is_muteki_ = true;
}

void CommonEnemyGhostArmor::updateMove() {
  const float t = enemy_kind::Ratio(transparent_frame_cnt_, transparent_frame);
  switch (tp_state_) {
    case TransparentState::Vanish:
      SetFade(enemy_kind::EvaluateCurve(*this, transparent_curve, "transparent_curve", t, warned_no_curve_));
      if (++transparent_frame_cnt_ >= transparent_frame) {
        transparent_frame_cnt_ = 0;
        tp_state_ = TransparentState::Transparent;
      }
      break;
    case TransparentState::Appear:
      SetFade(1.0f -
              enemy_kind::EvaluateCurve(*this, transparent_curve, "transparent_curve", t, warned_no_curve_));
      if (++transparent_frame_cnt_ >= transparent_frame) {
        transparent_frame_cnt_ = 0;
        EndTransparent();
      }
      break;
    case TransparentState::None:
    case TransparentState::Transparent:
      break;
  }
  CommonEnemy::updateMove();
}

void CommonEnemyGhostArmor::OnFinishMove() {
  if (tp_state_ != TransparentState::Transparent) return;
  if (++trans_move_cnt_ >= transparent_move_cell_num) tp_state_ = TransparentState::Appear;
}

void CommonEnemyGhostArmor::EndTransparent() {
  trans_move_cnt_ = 0;
  transparent_frame_cnt_ = 0;
  if (HasParts()) {
    distortion_material_.SetFloat(kFadeProperty, 0.0f);
    sprite.Get()->material = default_material;
  }
  tp_state_ = TransparentState::None;
  is_muteki_ = false;
}

void CommonEnemyGhostArmor::ShowMaterial(const engine::Material& material) {
  if (tp_state_ != TransparentState::None) return;
  CommonEnemy::ShowMaterial(material);
}

void CommonEnemyGhostArmor::Describe(engine::TypeBuilder<CommonEnemyGhostArmor>& t) {
  using T = CommonEnemyGhostArmor;
  t.Base<CommonEnemy>()
      .Field("transparent_frame", &T::transparent_frame)
      .Field("transparent_move_cell_num", &T::transparent_move_cell_num)
      .Field("transparent_curve", &T::transparent_curve)
      .Field("default_material", &T::default_material)
      .Field("distortion_material_base", &T::distortion_material_base)
      .Field("sprite", &T::sprite);
}

}  // namespace game
