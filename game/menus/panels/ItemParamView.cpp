#include "game/menus/panels/ItemParamView.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

using panel_widgets::SetText;

void ItemParamView::SetItem(int mst_id) {
  const MstItem* item = world().State<MasterTables>().Get<MstItem>(mst_id);
  if (item == nullptr) return;
  if (ItemIcon* icon = item_icon.Get()) {
    if (is_frame_active)
      icon->SetIcon(item->mst_id);
    else
      icon->SetIconWithoutFrame(item->mst_id);
  }
  SetText(name, item->name);
  SetText(description, item->effecttext);
  SetText(have_amount, std::to_string(PlayerItemManager::GetItemAmount(world(), item->mst_id)));
}

void ItemParamView::Describe(engine::TypeBuilder<ItemParamView>& t) {
  using V = ItemParamView;
  t.Field("item_icon", &V::item_icon)
      .Field("name", &V::name)
      .Field("description", &V::description)
      .Field("have_amount", &V::have_amount)
      .Field("is_frame_active", &V::is_frame_active);
}

}  // namespace game
