#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class ParticleSystem;
class SceneObject;
}  // namespace engine

namespace game {

struct MstBasicMagic;
class BattlePlayerController;
class BattleTsukaimaObject;
class BattleArrowView;

// The arrows. Two gauges: the time gauge, fixed steps the finger was held
// still during a slash (fed by the sword), which at the charge time T turns
// the touch into an aim; and the arrow level (1 to 4, raised by charge from
// sword hits and recoveries), the number of arrows the next shot has. A
// release outside the cancel zone shoots the arrows from ShootDistance
// around the battle origin towards the aim point; each shot resets the
// level to 1.
class BattleMagicArrowController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleMagicArrowController>& t);
  static constexpr int ArrowLvMax = 4;
  // Steps between the starts of two arrows of one shot, and of the extra stop.
  static constexpr int kShotStepFrames = 8;
  // The aim marker stays within this square around the origin, world units.
  static constexpr float kAimLimit = 320.0f;
  // Scale change of the time gauge per rendered frame as it grows or shrinks.
  static constexpr float kGaugeScaleStep = 0.05f;
  static constexpr int kSoundAimLoop = 1029;
  static constexpr int kSoundAimBegin = 1010;
  static constexpr int kSoundLevelUp = 1011;
  static constexpr int kSoundCancel = 1004;

  // ---- Designer fields ----
  engine::Ref<BattleArrowView> battle_arrow_view;
  engine::Ref<engine::SceneObject> time_gauge_scale_root;
  engine::Ref<engine::Image> time_gauge;
  engine::Ref<engine::SceneObject> aim_root;
  std::vector<engine::Ref<engine::Image>> cancel_dark_sprites;
  engine::Ref<engine::SceneObject> cancel_root;
  engine::Ref<engine::SceneObject> numeric_lv;
  engine::Ref<engine::ParticleSystem> particle_lv_up;
  std::vector<engine::Ref<engine::SceneObject>> aim_directions;  // marker i shown from level i + 1
  std::vector<float> shoot_angles;     // degrees added to the aim rotation for arrow i; one per level
  float shoot_distance = 700.0f;       // world units from the origin where the arrows start
  int arrow_charge_down = 12;          // time-gauge steps lost per fixed step of movement
  int arrow_aim_rotate_frame = 240;    // fixed steps per full turn of the aim rotation
  float arrow_cancel_pos_y = -360.0f;  // touch y at or below which a release cancels
  engine::Color disactive_color{0.5f, 0.5f, 0.5f, 0.5f};

  // The arrow row of the player's arrowID (a missing row leaves the arrows
  // inert, logged), the current player's familiar, the usable time of the
  // summoner's level; hides the gauge, the aim and the cancel zone; builds
  // the level-number bounce; hands itself to the view.
  void Initialize(BattlePlayerController& player);

  // ---- The time gauge, driven by the sword ----
  void StartTimeGauge();
  void AddTimeGauge();
  void SubTimeGauge();
  void EndTimeGauge();
  // The charge time T in fixed steps: the familiar's arrow-charge-time buffs
  // applied to the summoner's usable time, truncated.
  int ChargeTime() const;

  // ---- The arrow level ----
  void ChargeAttack(int charge);
  // The sword's form: its add_charge.
  void ChargeAttack(const MstBasicMagic& sword);

  void Begin();
  void Shoot();
  void Cancel();
  void ForceCancel();
  // The unclamped touch is at or below the cancel line.
  bool IsCancelArea() const;

  bool IsActive() const { return is_active_; }
  int ArrowLv() const { return arrow_lv_; }
  float GaugeValue() const { return gauge_value_; }
  int FrameCnt() const { return frame_cnt_; }
  int Charge() const { return charge_; }
  int ChargeInLv() const { return charge_in_lv_; }
  float AimRotate() const { return aim_rotate_; }
  engine::Vec3 Pos() const { return pos_; }
  const MstBasicMagic* MstMagic() const { return mst_magic_; }
  int FrameTimeGaugeMax() const { return frame_time_gauge_max_; }
  // Level-up bursts so far.
  int LevelUpBursts() const { return level_up_bursts_; }
  bool TimeGaugeTweenRunning() const { return time_gauge_tween_running_; }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine CoGrowTimeGauge();
  engine::Routine CoShrinkTimeGauge(float from);
  void StopTimeGaugeTween();
  float ShootAngle(int i) const;
  void EmitLevelUp();

  const MstBasicMagic* mst_magic_ = nullptr;
  engine::Ref<BattleTsukaimaObject> tsukaima_;
  engine::TweenHandle tween_numeric_;
  bool is_active_ = false;
  engine::Vec3 pos_{};
  int frame_cnt_ = 0;
  int charge_ = 0;
  int charge_in_lv_ = 0;
  int arrow_lv_ = 1;
  float gauge_value_ = 0;
  int frame_time_gauge_max_ = 0;
  float aim_rotate_ = 0;
  engine::RoutineId time_gauge_tween_ = 0;
  bool time_gauge_tween_running_ = false;
  int level_up_bursts_ = 0;
};

}  // namespace game
