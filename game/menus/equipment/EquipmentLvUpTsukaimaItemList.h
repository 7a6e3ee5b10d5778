#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"
#include "game/menus/equipment/LvUpItems.h"

namespace game {

class ItemIcon;

// The items left in the level-up window's working copy: the experience orbs
// as a number, every other item as an icon copied from item_icon_source with
// its amount ("x12"). The icons are made once per window, from the first map
// given; later calls only rewrite the amounts.
class EquipmentLvUpTsukaimaItemList : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<EquipmentLvUpTsukaimaItemList>& t);

  engine::Ref<engine::Text> exp_text;
  engine::Ref<engine::SceneObject> item_icon_source;  // an ItemIcon with its amount text
  engine::Ref<engine::SceneObject> icons_parent;
  float icon_spacing = 8;  // between two icons, in the parent's units

  void SetData(const LvUpItems& items);
  void UpdateData(const LvUpItems& items);
  const std::vector<engine::Ref<ItemIcon>>& ItemIcons() const { return item_icons_; }
  const std::vector<engine::Ref<engine::Text>>& ItemAmounts() const { return item_amounts_; }

 private:
  std::vector<engine::Ref<ItemIcon>> item_icons_;
  std::vector<engine::Ref<engine::Text>> item_amounts_;
  bool initialized_ = false;
};

}  // namespace game
