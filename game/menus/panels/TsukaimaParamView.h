#pragma once
#include <string>
#include <utility>

#include "engine/codec/NumberFormat.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "game/data/MstTypes.h"
#include "game/menus/panels/PanelWidgets.h"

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
  // The resistances of a panel with the nine mag_ texts and the two bad_
  // texts (a familiar's or an enemy's): each element's factor mag(type) as
  // SetMagText writes it, each tolerance as a whole percentage.
  template <class View, class Mag>
  static void SetResistances(const View& view, Mag mag, float poison_tolerance, float paralyze_tolerance);
};

template <class View, class Mag>
void TsukaimaParamView::SetResistances(const View& view, Mag mag, float poison_tolerance,
                                       float paralyze_tolerance) {
  const std::pair<const engine::Ref<engine::Text>*, ElementType> mags[] = {
      {&view.mag_none, ElementType::None},     {&view.mag_sword, ElementType::Sword},
      {&view.mag_arrow, ElementType::Arrow},   {&view.mag_fire, ElementType::Fire},
      {&view.mag_water, ElementType::Water},   {&view.mag_thunder, ElementType::Thunder},
      {&view.mag_ground, ElementType::Ground}, {&view.mag_plant, ElementType::Plant},
      {&view.mag_ice, ElementType::Ice}};
  for (const auto& [label, type] : mags) SetMagText(*label, mag(type));
  panel_widgets::SetText(view.bad_poison, engine::FormatNumber("{0:0}%", poison_tolerance * 100.0f));
  panel_widgets::SetText(view.bad_paralyze, engine::FormatNumber("{0:0}%", paralyze_tolerance * 100.0f));
}

}  // namespace game
