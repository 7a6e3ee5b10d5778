#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "game/data/MstTypes.h"

namespace game {

class ItemIcon;
class TypeIcon;

// A battle item card: its item's icon, name and effect text, the amount
// owned (grey when none) and carried, and by card kind its element and
// power: an attack card its bullet's, a skill card the sums over the first
// familiar magic of its item. An Equip card hides the amounts. Every widget
// is optional. Each call first hides the amounts, releases the icon and
// clears the name, so a card without its rows shows an empty card.
class BattleItemParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BattleItemParamView>& t);
  static constexpr engine::Color kNoneOwnedColor{0.5f, 0.5f, 0.5f, 1};

  engine::Ref<engine::Text> name;
  engine::Ref<engine::Text> description;
  engine::Ref<ItemIcon> battle_item_icon;
  engine::Ref<TypeIcon> type_icon;
  engine::Ref<engine::SceneObject> ph_atk_root;
  engine::Ref<engine::SceneObject> mg_atk_root;
  engine::Ref<engine::Text> ph_atk_text;
  engine::Ref<engine::Text> mg_atk_text;
  engine::Ref<engine::SceneObject> amount_root;
  engine::Ref<engine::Text> have_amount;
  engine::Ref<engine::Text> take_amount;

  void SetBattleCard(int mst_id);

 private:
  void ShowPower(ElementType type, bool with_type, int physical, int magic);
};

}  // namespace game
