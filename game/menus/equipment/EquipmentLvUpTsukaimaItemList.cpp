/*
 * Shows the items of a level-up window as a row of cloned icons with amounts, plus one separate
 * number for items of type Exp. The first SetData clones the icons, and every SetData ends in
 * UpdateData, which writes the numbers. Icons and amount texts sit in two vectors filled in step,
 * and UpdateData pairs map entries with texts by position, not by id. Later maps therefore need
 * the same non-Exp items in the same order as the first one.
 */
#include "game/menus/equipment/EquipmentLvUpTsukaimaItemList.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MasterTables.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

void EquipmentLvUpTsukaimaItemList::SetData(const LvUpItems& items) {
  if (!initialized_) {
    initialized_ = true;
    engine::World& w = world();
    const MasterTables& tables = w.State<MasterTables>();
    for (const auto& icon : item_icons_)
      if (ItemIcon* i = icon.Get()) w.Destroy(&i->object());
    item_icons_.clear();
    item_amounts_.clear();
    engine::SceneObject* source = item_icon_source.Get();
    engine::SceneObject* parent = icons_parent.Get();
    if (source != nullptr && source->CanClone()) {
      for (const auto& [item_id, amount] : items) {
        const MstItem* item = tables.Get<MstItem>(item_id);
        // Exp items get no icon because UpdateData writes their amount to exp_text; ids without a
        // master row are passed over in both methods.
        if (item == nullptr || item->type == ItemType::Exp) continue;
        engine::SceneObject* copy = w.Clone(*source, parent != nullptr ? parent : source->parent());
        if (copy == nullptr) continue;
        // The copy is switched on explicitly, as the template may itself be inactive.
        copy->SetActive(true);
        ItemIcon* icon = copy->GetComponentInChildren<ItemIcon>(true);
        engine::Text* text = copy->GetComponentInChildren<engine::Text>(true);
        // A copy lacking either part is destroyed, which keeps the two vectors equally long.
        if (icon == nullptr || text == nullptr) {
          w.Destroy(copy);
          continue;
        }
        // The icons run rightwards from the template's place.
        if (engine::RectTransform* from = engine::RectTransform::Of(*source))
          if (engine::RectTransform* r = engine::RectTransform::Of(*copy))
            r->SetAnchoredPosition({from->AnchoredPosition().x + (from->Size().x + icon_spacing) *
                                                                     static_cast<float>(item_icons_.size()),
                                    from->AnchoredPosition().y});
        icon->SetIcon(item_id);
        // The list's size served as the slot number for the placement above, so the icon is added
        // after it is placed. With a template at x 10, width 60 and spacing 8, the third icon
        // lands at 10 + 68 * 2 = 146.
        item_icons_.emplace_back(icon);
        item_amounts_.emplace_back(text);
      }
    }
    if (source != nullptr) source->SetActive(false);
  }
  UpdateData(items);
}

void EquipmentLvUpTsukaimaItemList::UpdateData(const LvUpItems& items) {
  const MasterTables& tables = world().State<MasterTables>();
  std::size_t next = 0;
  for (const auto& [item_id, amount] : items) {
    const MstItem* item = tables.Get<MstItem>(item_id);
    if (item == nullptr) continue;
    if (item->type == ItemType::Exp) {
      panel_widgets::SetText(exp_text, std::to_string(amount));
      continue;
    }
    // Entries beyond the texts made by the first SetData are not shown.
    if (next < item_amounts_.size())
      panel_widgets::SetText(item_amounts_[next++], "x" + std::to_string(amount));
  }
}

void EquipmentLvUpTsukaimaItemList::Describe(engine::TypeBuilder<EquipmentLvUpTsukaimaItemList>& t) {
  using L = EquipmentLvUpTsukaimaItemList;
  t.Field("exp_text", &L::exp_text)
      .Field("item_icon_source", &L::item_icon_source)
      .Field("icons_parent", &L::icons_parent)
      .Field("icon_spacing", &L::icon_spacing);
}

}  // namespace game
