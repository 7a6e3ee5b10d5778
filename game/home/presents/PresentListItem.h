#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "game/data/GlobalData.h"

namespace engine {
class Text;
}

namespace game {

class ItemIcon;

// One row of the present box: the item's name and icon, "x" and the amount,
// and the present's message. A present whose item has no row leaves the row
// as it was.
class PresentListItem : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<PresentListItem>& t);

  engine::Ref<engine::Text> item_name;
  engine::Ref<engine::Text> description;
  engine::Ref<ItemIcon> item_icon;
  engine::Ref<engine::Text> amount;

  void SetData(const PresentData& present);
};

}  // namespace game
