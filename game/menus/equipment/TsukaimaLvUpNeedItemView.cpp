/*
 * Shows what the next level of a familiar costs and whether the given items cover it. SetData
 * first chooses between the limit view and the cost view; for the latter it works out the orb and
 * material needs, shows them through SetPlaceActive and ShowPlace, and records the cost in
 * consume_item_ and the verdict in is_shortage_. Place numbers index three parallel lists: roots,
 * icons and amount texts.
 */
#include "game/menus/equipment/TsukaimaLvUpNeedItemView.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/ParamGetter.h"
#include "game/data/PlayerItemManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

using panel_widgets::SetActive;

void TsukaimaLvUpNeedItemView::SetData(int tsukaima_id, int max_level, int level, const LvUpItems& items) {
  engine::World& w = world();
  const MasterTables& tables = w.State<MasterTables>();
  // At the limit no cost is computed, and consume_item_ and is_shortage_ keep their former values,
  // so is_limit_ has to be consulted first.
  if (level >= max_level) {
    is_limit_ = true;
    SetActive(root_dis_active, true);
    SetActive(root_active, false);
    bool higher_cap = false;
    // Tells a cap that can still rise from the final one. At level 50, a cap row with param 60
    // shows the summoner-level notice; if no such row exceeds 50, the maximum notice appears.
    for (const MstLvupSummoner& row : tables.Instance<MstLvupSummoner>().DataList())
      if (row.type == SummonerLvType::TsukaimaLvCap && row.param > level) higher_cap = true;
    SetActive(dis_active_summoner_lv, higher_cap);
    SetActive(dis_active_max, !higher_cap);
    return;
  }
  is_limit_ = false;
  SetActive(root_active, true);
  SetActive(root_dis_active, false);
  const MstTsukaima* tsukaima = tables.Get<MstTsukaima>(tsukaima_id);
  const MstLvupExp* exp_row = tsukaima ? tables.Get<MstLvupExp>(tsukaima->exprank) : nullptr;
  // The material row is looked up by the current level, the one being left, while the experience
  // row depends on the familiar's exprank.
  const MstLvupMaterial* material = tables.Get<MstLvupMaterial>(level);
  if (exp_row == nullptr || material == nullptr) return;

  const int need = ParamGetter::Get(w, exp_row, level);
  const bool exp_short = GetItemAmount(items, PlayerItemManager::kExpOrbId) < need;
  SetPlaceActive(kExpPlace, true);
  ShowPlace(kExpPlace, PlayerItemManager::kExpOrbId, need, exp_short);
  // Started afresh, so a material from a previous level or familiar does not remain in the cost.
  consume_item_ = LvUpItems{};
  consume_item_.Set(PlayerItemManager::kExpOrbId, need);

  bool material_short = false;
  // A level without a material cost hides the place, and material_short stays false, so the orbs
  // alone decide.
  if (material->amount <= 0) {
    SetPlaceActive(kMaterialPlace, false);
  } else {
    SetPlaceActive(kMaterialPlace, true);
    const int item_id = TsukaimaManager::GetMaterialItem(w, tsukaima_id, material->material);
    if (item_id == 0) return;
    // Holding exactly the needed amount is enough: 5 of 5 is not short, 4 of 5 is.
    material_short = GetItemAmount(items, item_id) < material->amount;
    ShowPlace(kMaterialPlace, item_id, material->amount, material_short);
    consume_item_.Set(item_id, material->amount);
  }
  is_shortage_ = exp_short || material_short;
}

void TsukaimaLvUpNeedItemView::SetPlaceActive(int place, bool on) {
  // The lists are filled through reflection and may be shorter than the places used, so the index
  // is checked first.
  if (place < static_cast<int>(items_root.size())) SetActive(items_root[place], on);
}

void TsukaimaLvUpNeedItemView::ShowPlace(int place, int item_id, int need, bool short_of) {
  if (place < static_cast<int>(item_icons.size()))
    if (ItemIcon* icon = item_icons[place].Get())
      if (icon->MstId() != item_id || (icon->LoadedObj() == nullptr && !icon->IsLoading()))
        icon->SetIconWithoutFrame(item_id);
  if (place < static_cast<int>(amount_texts.size()))
    if (engine::Text* t = amount_texts[place].Get()) {
      t->text = std::to_string(need);
      // Written in both cases, so a text coloured for a shortage returns to def_color once the
      // amount suffices.
      t->color = short_of ? shortage_color : def_color;
    }
}

void TsukaimaLvUpNeedItemView::Describe(engine::TypeBuilder<TsukaimaLvUpNeedItemView>& t) {
  using V = TsukaimaLvUpNeedItemView;
  t.Field("items_root", &V::items_root)
      .Field("item_icons", &V::item_icons)
      .Field("amount_texts", &V::amount_texts)
      .Field("root_active", &V::root_active)
      .Field("root_dis_active", &V::root_dis_active)
      .Field("dis_active_max", &V::dis_active_max)
      .Field("dis_active_summoner_lv", &V::dis_active_summoner_lv)
      .Field("def_color", &V::def_color)
      .Field("shortage_color", &V::shortage_color);
}

}  // namespace game
