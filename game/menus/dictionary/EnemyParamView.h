#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "game/data/MstTypes.h"

namespace game {

struct MstEnemy;
class ItemIcon;
class MonsterIcon;
class TypeIcon;

// Everything the player may know of a monster at chosen vital, attack and
// defence levels, through the battle's own enemy formulas (EnemyManager):
// name, total level, the six stats, the damage factor of each attack
// element, the two tolerances, the defeat counts, the first two drops of the
// total level's band, jewels and experience, species and elements. Every
// widget is optional.
class EnemyParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EnemyParamView>& t);
  static constexpr const char* kSecretName = "????????";

  engine::Ref<MonsterIcon> icon;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Text> lv;
  engine::Ref<engine::Text> hp;
  engine::Ref<engine::Text> sp;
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
  engine::Ref<engine::Text> defeat_count;
  engine::Ref<engine::Text> dead_count;
  engine::Ref<engine::SceneObject> drop_empty;  // shown when nothing drops
  engine::Ref<engine::SceneObject> drop1_root;
  engine::Ref<ItemIcon> drop1_icon;
  engine::Ref<engine::Text> drop1_name;
  engine::Ref<engine::Text> drop1_persent;
  engine::Ref<engine::SceneObject> drop2_root;
  engine::Ref<ItemIcon> drop2_icon;
  engine::Ref<engine::Text> drop2_name;
  engine::Ref<engine::Text> drop2_persent;
  engine::Ref<engine::Text> jewel;
  engine::Ref<engine::Text> exp;
  engine::Ref<engine::Text> species1;
  engine::Ref<engine::Text> species2;
  engine::Ref<TypeIcon> type1;
  engine::Ref<TypeIcon> type2;

  // The monster shown from now on, and its icon.
  void SetEnemy(int mst_id);
  // An undefeated monster: its icon in black and the name "????????";
  // nothing else is filled.
  void SetEnemySecret(int mst_id);
  // Fills the panel at the levels; nothing before SetEnemy found a row.
  void Apply(int vital, int attack, int defense);

  // The row shown, looked up again on every call; null before SetEnemy found one.
  const MstEnemy* Mst() const;
  // The factor by which an attack of the element hurts the monster.
  static float GetMag(engine::World& world, ElementType type, const MstEnemy& e);
  // The name of the species' first MstSpeciesDamage row; "" for None or no row.
  static std::string SpeciesName(engine::World& world, SpeciesType species);

 private:
  void ApplyDrops(const MstEnemy& e, int total);
  int mst_id_ = 0;  // 0: no row
};

}  // namespace game
