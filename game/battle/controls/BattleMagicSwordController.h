#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"

namespace game {

struct MstBasicMagic;
class BattlePlayerController;
class BattleTsukaimaObject;
class BattleMagicArrowController;
class HoldableButton;

// The sword: dragging the finger slashes. On every rendered frame of a
// slash it lays sword particles along the finger's path and, when the finger
// moved at least sword_distance since the previous frame, a row of sword
// bullets along it (every sword bullet carries the battle's sword id). On
// every fixed step of a slash it fills the arrow control's time gauge while
// the finger stays (nearly) still and drains it while the finger moves.
class BattleMagicSwordController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleMagicSwordController>& t);
  // Sword particles are laid this far apart along the path, world units.
  static constexpr float kParticleSpacing = 3.0f;
  // Sword bullets are laid this far apart along the path, world units.
  static constexpr float kBulletSpacing = 14.0f;
  // Below this move the path between two frames is an arc about the battle
  // origin, from this move on a straight segment.
  static constexpr float kArcDistance = 50.0f;
  static constexpr int kSoundSlashLoop = 1019;

  // ---- Designer fields ----
  // The battle's hold buttons: while any is pressed no slash starts.
  std::vector<engine::Ref<HoldableButton>> buttons;
  engine::Ref<BattleMagicArrowController> arrow_controller;
  // World units per rendered frame from which bullets are made and above
  // which the arrow gauge drains.
  float sword_distance = 20.0f;

  // The sword row of the player's swordID and the current player's familiar.
  // A missing row leaves the sword inert (logged).
  void Initialize(BattlePlayerController& player);
  void Begin();
  void Cancel();
  void ForceCancel();
  // Emits the pooled effect "Particle_Sword" at (x, y), height 0.
  void CreateEffect(float x, float y);

  bool IsActive() const { return is_active_; }
  engine::Vec3 NowPosition() const { return now_position_; }
  engine::Vec3 PrevPosition() const { return prev_position_; }
  const MstBasicMagic* MstMagic() const { return mst_magic_; }
  // Sword effects emitted so far.
  int EffectCount() const { return effect_count_; }
  // The point at t (0 previous, 1 now) of the path between two positions.
  static engine::Vec3 PathPoint(engine::Vec3 from, engine::Vec3 to, float t);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Slash();

  const MstBasicMagic* mst_magic_ = nullptr;
  engine::Ref<BattleTsukaimaObject> tsukaima_;
  bool is_active_ = false;
  engine::Vec3 now_position_{};
  engine::Vec3 prev_position_{};
  int effect_count_ = 0;
};

}  // namespace game
