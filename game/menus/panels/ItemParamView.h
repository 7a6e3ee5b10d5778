#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeFwd.h"
#include "engine/ui/Graphic.h"

namespace game {

class ItemIcon;

// A plain item: its icon (with back and frame unless is_frame_active is
// off), name, effect text and the amount owned. Every widget is optional; an
// item without a master row leaves the panel as it was.
class ItemParamView : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<ItemParamView>& t);

  engine::Ref<ItemIcon> item_icon;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::Text> have_amount;
  bool is_frame_active = true;

  void SetItem(int mst_id);
};

}  // namespace game
