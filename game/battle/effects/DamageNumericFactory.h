#pragma once
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldService.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/resource/Resources.h"
#include "game/battle/fighters/BattleCharObject.h"

namespace engine {
class World;
}

namespace game {

class DamageNumericObject;

// Shows every HP change, recovery and shield hit as a floating number (the
// battle scene's service while its object lives). Holds the digit pictures,
// the per-tag colours and curves, the number template and a recycle list.
class DamageNumericFactory : public engine::WorldService<DamageNumericFactory> {
 public:
  static void Describe(engine::TypeBuilder<DamageNumericFactory>& t);
  // Registers the service and loads the number template.
  void Awake() override;

  // Shows one number at the ground position (x, y): the oldest recycled
  // number, else a new clone of the template under root.
  DamageNumericObject* Create(float x, float y, int value, DamageType type);
  // The digit's sprite name; empty outside 0..9 or beyond the list.
  std::string GetNumericSprite(int digit) const;
  // The tag's scale curve at t; 1 for a value outside the tags.
  float GetScale(DamageType type, float t) const;
  // The tag's colour; color_normal for a value outside the tags.
  engine::Color GetColor(DamageType type) const;
  // Takes an ended number back.
  void Recycle(DamageNumericObject* number);

  const std::vector<engine::Ref<DamageNumericObject>>& RecycleObjects() const { return recycle_objects_; }

  // ---- Designer fields ----
  engine::Ref<engine::SceneObject> root;  // parent of the numbers (this object when empty)
  std::vector<std::string> sprites;       // digit sprite names 0 to 9 by index
  engine::Color color_normal;
  engine::Color color_weak;
  engine::Color color_resist;
  engine::Color color_recover;
  engine::Color color_shield;
  engine::Curve scale_normal;
  engine::Curve scale_weak;
  engine::Curve scale_resist;
  engine::Curve scale_recover;
  engine::Curve scale_shield;
  engine::Curve scale_jump;  // height over the life, times the number's max_high
  int total_frame = 90;      // life in counted fixed steps
  // Resource path of the number template (the engine clones templates, not
  // live objects).
  std::string source;

 private:
  engine::TemplateRef source_template_;
  std::vector<engine::Ref<DamageNumericObject>> recycle_objects_;
};

}  // namespace game
