#pragma once
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/draw/Material.h"
#include "engine/reflect/TypeFwd.h"
#include "game/enemies/CommonEnemy.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// The ghost armor: after each stun it turns invulnerable and fades out of
// sight along transparent_curve over transparent_frame steps, walks
// transparent_move_cell_num tiles unseen, fades back in and shows its
// default material again. The fade is the float kFadeProperty of its own
// copy of distortion_material_base, shown on `sprite` (0 fully visible, 1
// gone). While it fades or is unseen the walker's tints show nothing new on
// the sprite, so a tint's end never puts another material back mid-fade.
class CommonEnemyGhostArmor : public CommonEnemy {
 public:
  static void Describe(engine::TypeBuilder<CommonEnemyGhostArmor>& t);
  enum class TransparentState : int { None = 0, Vanish = 1, Transparent = 2, Appear = 3 };
  static constexpr const char* kFadeProperty = "_Desintegration_Value_1";

  // ---- Designer fields ----
  int transparent_frame = 30;         // steps of each fade
  int transparent_move_cell_num = 6;  // tiles walked unseen
  engine::Curve transparent_curve;    // fade over 0..1 of the vanish
  engine::Material default_material;
  engine::Material distortion_material_base;
  engine::Ref<engine::SpriteRenderer> sprite;

  // Its only start-up work: its own copy of the distortion material (none
  // of the walker's start-up).
  void Start() override;
  void OnStunEnd() override;
  void initializeCommonEnemy() override;
  void OnFinishMove() override;
  // The fade, then the walker's tile step.
  void updateMove() override;
  // Back to the default material, visible and hittable.
  void EndTransparent();

  TransparentState GetTpState() const { return tp_state_; }
  int TransparentFrameCnt() const { return transparent_frame_cnt_; }
  int TransMoveCnt() const { return trans_move_cnt_; }
  const engine::Material& DistortionMaterial() const { return distortion_material_; }

 protected:
  void ShowMaterial(const engine::Material& material) override;

 private:
  // The counts from 0 and the sprite on the distortion copy, fully visible.
  void ResetFade();
  // The copy's fade, shown on the sprite (nothing without the template's parts).
  void SetFade(float value);
  bool HasParts();

  TransparentState tp_state_ = TransparentState::None;
  int transparent_frame_cnt_ = 0;
  int trans_move_cnt_ = 0;
  engine::Material distortion_material_;
  bool warned_no_parts_ = false;
  bool warned_no_curve_ = false;
};

}  // namespace game
