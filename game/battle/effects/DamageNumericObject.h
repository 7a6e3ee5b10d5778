#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeFwd.h"
#include "game/battle/fighters/BattleCharObject.h"

namespace game {

class DamageNumericFactory;

// One floating number: up to five digit pictures, coloured and scaled by its
// tag, that jumps up and drifts in a random direction for the factory's
// total_frame counted steps (counted only while the battle is CONTROLABLE),
// then ends and waits in the factory's recycle list.
class DamageNumericObject : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<DamageNumericObject>& t);
  static constexpr int kMaxShown = 99999;
  static constexpr float kDigitPitch = 16.0f;  // units between neighbouring digits

  // Starts a number at the ground position (x, y): the ground node and the
  // x, y that the step moves both start there, so a number reused from the
  // pool starts where it is told. value is capped at 99,999 for the digits;
  // 0 or less shows no digit at all.
  void Init(DamageNumericFactory* factory, float x, float y, int value, DamageType tag);
  // Lays the visible digits out kDigitPitch apart, centred on the number's
  // point; with no digit visible it changes nothing.
  void RefreshPosition();
  // Not started any more, back in the factory's recycle list, deactivated.
  void End();

  void FixedUpdate() override;

  bool IsInitialized() const { return initialized_; }
  int Cnt() const { return cnt_; }
  DamageType Type() const { return type_; }
  // The digit renderers from ten-thousands to ones.
  engine::SpriteRenderer* Digit(int index) const;
  // How many digit renderers are shown.
  int VisibleDigits() const;

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> global_position;  // ground node
  engine::Ref<engine::SceneObject> higher_position;  // height node
  engine::Ref<engine::SpriteRenderer> obj_00000;     // ten-thousands
  engine::Ref<engine::SpriteRenderer> obj_0000;      // thousands
  engine::Ref<engine::SpriteRenderer> obj_000;       // hundreds
  engine::Ref<engine::SpriteRenderer> obj_00;        // tens
  engine::Ref<engine::SpriteRenderer> obj_0;         // ones
  engine::Ref<engine::SceneObject> scale;            // scale node
  float speed = 2.0f;                                // drift per step
  float max_high = 30.0f;                            // jump height

  // ---- State ----
  float addX = 0;  // drift per step
  float addY = 0;
  float x = 0;  // ground position
  float y = 0;

 private:
  engine::Ref<DamageNumericFactory> factory_;
  int cnt_ = 0;
  bool initialized_ = false;
  DamageType type_ = DamageType::NORMAL;
};

}  // namespace game
