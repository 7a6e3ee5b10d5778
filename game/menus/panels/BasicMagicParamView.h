#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

class ItemIcon;
class TypeIcon;
struct PlayerEquipment;

// A sword, arrow or shield magic: its item's icon, name and texts, its
// attack's element and power, and, except for a shield, the damage it would
// deal for a familiar and loadout. A shield shows its defence labels (with
// its attack row's two numbers) in place of the attack labels. Every widget
// is optional; a magic whose master row, attack row or item row is missing
// leaves the panel as it was.
class BasicMagicParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BasicMagicParamView>& t);

  engine::Ref<engine::Text> name;
  engine::Ref<engine::SceneObject> atk_p_icon;
  engine::Ref<engine::SceneObject> atk_m_icon;
  engine::Ref<engine::SceneObject> def_p_icon;
  engine::Ref<engine::SceneObject> def_m_icon;
  engine::Ref<engine::Text> atk_p;
  engine::Ref<engine::Text> atk_m;
  engine::Ref<engine::Text> def_p;
  engine::Ref<engine::Text> def_m;
  engine::Ref<ItemIcon> basic_magic_icon;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::Text> flavor_text;
  engine::Ref<TypeIcon> type_icon;
  engine::Ref<engine::SceneObject> predicted_damage_root;
  engine::Ref<engine::Text> predicted_damage_text;

  // equip: the loadout whose cards' buffs count for the damage; may be null.
  void SetBasicMagic(int mst_id, int tsukaima_id, const PlayerEquipment* equip);
};

}  // namespace game
