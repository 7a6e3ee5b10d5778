/*
 * Writes an item's before and after amounts into two texts and sets its icon, with SetData passing
 * the numbers through SetAmount so that both entry points format them alike.
 */
#include "game/menus/equipment/ConsumeItemParamView.h"

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

void ConsumeItemParamView::SetData(int mst_id, int before, int after) {
  SetAmount(before, after);
  if (ItemIcon* icon = item_icon.Get()) icon->SetIconWithoutFrame(mst_id);
}

// The icon is left as it is, so changed amounts can be shown without knowing the item id.
void ConsumeItemParamView::SetAmount(int before, int after) {
  panel_widgets::SetText(before_amount, std::to_string(before));
  panel_widgets::SetText(after_amount, std::to_string(after));
}

void ConsumeItemParamView::Describe(engine::TypeBuilder<ConsumeItemParamView>& t) {
  using V = ConsumeItemParamView;
  t.Field("before_amount", &V::before_amount)
      .Field("after_amount", &V::after_amount)
      .Field("item_icon", &V::item_icon);
}

}  // namespace game
