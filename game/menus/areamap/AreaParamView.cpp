#include "game/menus/areamap/AreaParamView.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerQuestManager.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

using panel_widgets::SetActive;
using panel_widgets::SetText;

void AreaParamView::SetAreaParam(int mst_id, int index) {
  const MstArea* area = world().State<MasterTables>().Get<MstArea>(mst_id);
  if (area == nullptr) return;
  const int state = PlayerQuestManager::GetAreaMedalType(world(), mst_id);
  SetActive(medal_grey, state < 3);
  SetActive(medal_copper, state == 3);
  SetActive(medal_silver, state == 4);
  SetActive(medal_gold, state == 5);
  SetText(jewel, std::to_string(PlayerQuestManager::GetAreaHighJewel(world(), mst_id)));
  SetText(area_no, std::to_string(index + 1));
  SetText(area_name, area->name);
}

void AreaParamView::Describe(engine::TypeBuilder<AreaParamView>& t) {
  using V = AreaParamView;
  t.Field("medal_grey", &V::medal_grey)
      .Field("medal_copper", &V::medal_copper)
      .Field("medal_silver", &V::medal_silver)
      .Field("medal_gold", &V::medal_gold)
      .Field("jewel", &V::jewel)
      .Field("area_no", &V::area_no)
      .Field("area_name", &V::area_name);
}

}  // namespace game
