#include "game/menus/panels/BasicMagicParamView.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/TsukaimaManager.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/icons/TypeIcon.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

using panel_widgets::SetActive;
using panel_widgets::SetText;

void BasicMagicParamView::SetBasicMagic(int mst_id, int tsukaima_id, const PlayerEquipment* equip) {
  const MasterTables& tables = world().State<MasterTables>();
  const MstBasicMagic* magic = tables.Get<MstBasicMagic>(mst_id);
  const MstAttack* attack = magic ? tables.Get<MstAttack>(magic->attack_id) : nullptr;
  const MstItem* item = magic ? tables.Get<MstItem>(magic->item_id) : nullptr;
  if (magic == nullptr || attack == nullptr || item == nullptr) return;

  if (ItemIcon* icon = basic_magic_icon.Get()) icon->SetIcon(item->mst_id);
  const bool shield = magic->magic_type == BasicMagicType::Shield;
  for (const engine::Ref<engine::SceneObject>* o : {&def_p_icon, &def_m_icon}) SetActive(*o, shield);
  for (const engine::Ref<engine::Text>* t : {&def_p, &def_m}) SetActive(*t, shield);
  for (const engine::Ref<engine::SceneObject>* o : {&atk_p_icon, &atk_m_icon}) SetActive(*o, !shield);
  for (const engine::Ref<engine::Text>* t : {&atk_p, &atk_m}) SetActive(*t, !shield);

  if (TypeIcon* badge = type_icon.Get()) badge->SetType(attack->type);
  SetText(name, item->name);
  SetText(atk_p, std::to_string(attack->phatk));
  SetText(atk_m, std::to_string(attack->mgatk));
  SetText(def_p, std::to_string(attack->phatk));
  SetText(def_m, std::to_string(attack->mgatk));
  SetText(description, item->effecttext);
  SetText(flavor_text, item->flavortext);

  SetActive(predicted_damage_root, !shield);
  if (!shield)
    SetText(predicted_damage_text,
            std::to_string(TsukaimaManager::GetPredictedDamage(world(), tsukaima_id, attack, equip)));
}

void BasicMagicParamView::Describe(engine::TypeBuilder<BasicMagicParamView>& t) {
  using V = BasicMagicParamView;
  t.Field("name", &V::name)
      .Field("atk_p_icon", &V::atk_p_icon)
      .Field("atk_m_icon", &V::atk_m_icon)
      .Field("def_p_icon", &V::def_p_icon)
      .Field("def_m_icon", &V::def_m_icon)
      .Field("atk_p", &V::atk_p)
      .Field("atk_m", &V::atk_m)
      .Field("def_p", &V::def_p)
      .Field("def_m", &V::def_m)
      .Field("basic_magic_icon", &V::basic_magic_icon)
      .Field("description", &V::description)
      .Field("flavor_text", &V::flavor_text)
      .Field("type_icon", &V::type_icon)
      .Field("predicted_damage_root", &V::predicted_damage_root)
      .Field("predicted_damage_text", &V::predicted_damage_text);
}

}  // namespace game
