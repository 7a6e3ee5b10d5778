#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/routine/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class BattleTsukaimaObject;
class TsukaimaBannerIcon;

// The familiar's panel on the battle screen: banner, name, level, HP and SP
// as numbers and gauges, each gauge with a ghost bar behind it that shows the
// value before the last change for a second, then fades. It binds once the
// familiar has loaded and then follows the familiar's numbers every rendered
// frame, also while the battle is paused. Every part may be absent; an
// operation on an absent part does nothing. The World's service while it
// lives.
class BattleTsukaimaView : public engine::WorldService<BattleTsukaimaView> {
 public:
  static void Describe(engine::TypeBuilder<BattleTsukaimaView>& t);
  // The ghost bar's colour after a change.
  static constexpr engine::Color kGhostGrey{0.5f, 0.5f, 0.5f, 1.0f};
  // Seconds of scaled time a ghost bar stands before it fades.
  static constexpr double kGhostHoldSeconds = 1.0;
  // Alpha the SP ghost bar loses per rendered frame while it fades.
  static constexpr float kGhostFadeStep = 0.04f;
  // Alpha steps of the HP ghost bar's fade, all taken within one frame.
  static constexpr float kGhostFadeStepHP = 0.002f;

  // ---- Designer fields ----
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Text> lv;
  engine::Ref<TsukaimaBannerIcon> banner;
  engine::Ref<engine::Text> hp_text;
  engine::Ref<engine::Text> sp_text;
  engine::Ref<engine::Image> hp_gauge;
  engine::Ref<engine::Image> sp_gauge;
  engine::Ref<engine::Image> hp_gauge_damaged;
  engine::Ref<engine::Image> sp_gauge_damaged;
  float damage_time = 2.25f;  // kept for the scene; no rule reads it

  // ---- State ----
  int hp = 0;
  int prevHP = 0;
  int sp = 0;
  int prevSP = 0;

  // Binds the panel: banner, name, "Lv." and the total level, both gauges.
  void SetData(BattleTsukaimaObject* tsukaima);
  // The value's text into the text; nothing when the text is absent.
  static void SetText(engine::Text* text, std::string_view value);
  // HP (orange while in HP pinch), "/" and the buffed maximum; the gauge at
  // HP over that maximum.
  void updateHP();
  void updateSP();
  // The ghost bar at the value before the change, grey, and its fade restarted.
  void Damage();
  void DamageShield();
  engine::Routine DamageGaugeAnimeHP(engine::Ref<engine::Image> image);
  engine::Routine DamageGaugeAnimeSP(engine::Ref<engine::Image> image);

  BattleTsukaimaObject* Tsukaima() const;
  bool IsGhostHPRunning() const { return sequence_hp_ != 0; }
  bool IsGhostSPRunning() const { return sequence_sp_ != 0; }

  void Update() override;

 private:
  engine::Ref<BattleTsukaimaObject> tsukaima_;
  engine::RoutineId sequence_hp_ = 0;
  engine::RoutineId sequence_sp_ = 0;
};

}  // namespace game
