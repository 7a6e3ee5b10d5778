#include "game/menus/panels/BattleItemParamView.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/PlayerItemManager.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/icons/TypeIcon.h"
#include "game/menus/panels/PanelWidgets.h"
#include "game/menus/panels/TsukaimaMagicParamView.h"

namespace game {

using panel_widgets::SetActive;
using panel_widgets::SetText;

void BattleItemParamView::SetBattleCard(int mst_id) {
  SetActive(amount_root, false);
  if (ItemIcon* icon = battle_item_icon.Get()) icon->ReleaseIcon();
  SetText(name, "");

  const MasterTables& tables = world().State<MasterTables>();
  const MstBattleItem* card = tables.Get<MstBattleItem>(mst_id);
  const MstItem* item = card ? tables.Get<MstItem>(card->item_id) : nullptr;
  if (card == nullptr || item == nullptr) return;

  if (ItemIcon* icon = battle_item_icon.Get()) icon->SetIcon(item->mst_id);
  SetText(name, item->name);
  SetText(description, item->effecttext);
  const int owned = PlayerItemManager::GetItemAmount(world(), item->mst_id);
  SetActive(amount_root, true);
  if (engine::Text* t = have_amount.Get()) {
    t->color = owned != 0 ? engine::Color{1, 1, 1, 1} : kNoneOwnedColor;
    t->text = std::to_string(owned);
  }
  SetText(take_amount, std::to_string(card->take_amount));

  switch (card->type) {
    case BattleItemType::Recover:
      SetActive(type_icon, false);
      SetActive(ph_atk_root, false);
      SetActive(mg_atk_root, false);
      break;
    case BattleItemType::Attack: {
      const MstAttack* attack = tables.Get<MstAttack>(card->bullet_id);
      if (attack == nullptr) return;
      ShowPower(attack->type, true, attack->phatk, attack->mgatk);
      break;
    }
    case BattleItemType::Equip:
      SetActive(type_icon, false);
      SetActive(ph_atk_root, false);
      SetActive(mg_atk_root, false);
      SetActive(amount_root, false);
      break;
    case BattleItemType::Skill: {
      const MstTsukaimaMagic* magic = nullptr;
      for (const MstTsukaimaMagic& row : tables.Instance<MstTsukaimaMagic>().DataList())
        if (row.item_mst_id == card->item_id) {
          magic = &row;
          break;
        }
      if (magic == nullptr) return;
      const TsukaimaMagicParamView::Power power = TsukaimaMagicParamView::SumPower(world(), *magic);
      const MstAttack* first = magic->attack_id1 != 0 ? tables.Get<MstAttack>(magic->attack_id1) : nullptr;
      ShowPower(first ? first->type : ElementType::None, first != nullptr, power.physical, power.magic);
      break;
    }
    default:
      break;
  }
}

void BattleItemParamView::ShowPower(ElementType type, bool with_type, int physical, int magic) {
  SetActive(type_icon, true);
  if (with_type)
    if (TypeIcon* badge = type_icon.Get()) badge->SetType(type);
  SetActive(ph_atk_root, true);
  SetActive(mg_atk_root, true);
  SetText(ph_atk_text, std::to_string(physical));
  SetText(mg_atk_text, std::to_string(magic));
}

void BattleItemParamView::Describe(engine::TypeBuilder<BattleItemParamView>& t) {
  using V = BattleItemParamView;
  t.Field("name", &V::name)
      .Field("description", &V::description)
      .Field("battle_item_icon", &V::battle_item_icon)
      .Field("type_icon", &V::type_icon)
      .Field("ph_atk_root", &V::ph_atk_root)
      .Field("mg_atk_root", &V::mg_atk_root)
      .Field("ph_atk_text", &V::ph_atk_text)
      .Field("mg_atk_text", &V::mg_atk_text)
      .Field("amount_root", &V::amount_root)
      .Field("have_amount", &V::have_amount)
      .Field("take_amount", &V::take_amount);
}

}  // namespace game
