#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "game/data/MstTypes.h"

namespace game {

struct MstTsukaima;
class TsukaimaIcon;

// A familiar's stats and resistances, for the owned record of a familiar:
// icon, names, level, the six stats at its levels (the battle's own values),
// friendship, the damage factor of each attack element and the two
// tolerances. Every widget is optional. A familiar not owned, or one whose
// master row or one of its six rank rows is missing, leaves the panel as it
// was.
class TsukaimaParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<TsukaimaParamView>& t);

  engine::Ref<TsukaimaIcon> tsukaima_icon;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Text> second_name;
  engine::Ref<engine::Text> lv;
  engine::Ref<engine::Text> hp;
  engine::Ref<engine::Text> sp;
  engine::Ref<engine::Text> friendly;
  engine::Ref<engine::Text> atk_p;
  engine::Ref<engine::Text> atk_m;
  engine::Ref<engine::Text> def_p;
  engine::Ref<engine::Text> def_m;
  engine::Ref<engine::Text> mag_none;
  engine::Ref<engine::Text> mag_sword;
  engine::Ref<engine::Text> mag_arrow;
  engine::Ref<engine::Text> mag_fire;
  engine::Ref<engine::Text> mag_water;
  engine::Ref<engine::Text> mag_thunder;
  engine::Ref<engine::Text> mag_ground;
  engine::Ref<engine::Text> mag_plant;
  engine::Ref<engine::Text> mag_ice;
  engine::Ref<engine::Text> bad_poison;
  engine::Ref<engine::Text> bad_paralyze;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::Text> flavor_text;

  void SetTsukaima(int mst_id);

  // The factor by which an attack of the element hurts the familiar: its two
  // element rows times its two species rows; 1 for None.
  static float GetMag(engine::World& world, ElementType type, const MstTsukaima& row);
  // "x" and the factor to two places, red at 0.75 or less, blue at 1.25 or more.
  static std::string MagText(float mag);
  static void SetMagText(const engine::Ref<engine::Text>& label, float mag);
};

}  // namespace game
