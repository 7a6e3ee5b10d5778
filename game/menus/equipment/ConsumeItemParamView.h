#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

class ItemIcon;

// The before/after row of one item that a purchase or a level-up changes:
// the owned amount now, the amount afterwards and the item's icon without
// its frame. Every widget is optional.
class ConsumeItemParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ConsumeItemParamView>& t);

  engine::Ref<engine::Text> before_amount;
  engine::Ref<engine::Text> after_amount;
  engine::Ref<ItemIcon> item_icon;

  // Both amounts as decimal texts and the item's icon.
  void SetData(int mst_id, int before, int after);
  // The two texts only.
  void SetAmount(int before, int after);
};

}  // namespace game
