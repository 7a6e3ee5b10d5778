#include "game/menus/panels/TsukaimaMagicParamView.h"

#include <algorithm>
#include <array>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/icons/TypeIcon.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

using panel_widgets::SetText;

namespace {

struct AttackSlot {
  int id;
  int num;
};

std::array<AttackSlot, 4> Attacks(const MstTsukaimaMagic& m) {
  return {{{m.attack_id1, m.attack_num1},
           {m.attack_id2, m.attack_num2},
           {m.attack_id3, m.attack_num3},
           {m.attack_id4, m.attack_num4}}};
}

}  // namespace

TsukaimaMagicParamView::Power TsukaimaMagicParamView::SumPower(engine::World& world,
                                                               const MstTsukaimaMagic& magic) {
  const MasterTables& tables = world.State<MasterTables>();
  Power p;
  for (const AttackSlot& a : Attacks(magic)) {
    if (a.id == 0) continue;
    if (const MstAttack* attack = tables.Get<MstAttack>(a.id)) {
      p.physical += a.num * attack->phatk;
      p.magic += a.num * attack->mgatk;
    }
  }
  return p;
}

void TsukaimaMagicParamView::SetTsukaimaMagic(int mst_id) {
  const MasterTables& tables = world().State<MasterTables>();
  const MstTsukaimaMagic* magic = tables.Get<MstTsukaimaMagic>(mst_id);
  if (magic == nullptr) return;
  const MstItem* item = tables.Get<MstItem>(magic->item_mst_id);
  if (ItemIcon* icon = tsukaima_magic_icon.Get(); icon != nullptr && item != nullptr) {
    icon->SetIcon(item->mst_id);
    SetText(magic_name, item->name);
  }
  SetText(magic_description, item ? item->effecttext : std::string());

  std::vector<ElementType> elements;
  for (const AttackSlot& a : Attacks(*magic)) {
    if (a.id == 0) continue;
    const MstAttack* attack = tables.Get<MstAttack>(a.id);
    if (attack != nullptr && std::find(elements.begin(), elements.end(), attack->type) == elements.end())
      elements.push_back(attack->type);
  }
  std::size_t n = 0;
  for (const engine::Ref<TypeIcon>& ref : type_icons) {
    TypeIcon* badge = ref.Get();
    if (badge == nullptr) continue;
    if (n < elements.size()) {
      badge->object().SetActive(true);
      badge->SetType(elements[n]);
    } else {
      badge->object().SetActive(false);
    }
    ++n;
  }

  const Power power = SumPower(world(), *magic);
  SetText(ph_atk, std::to_string(power.physical));
  SetText(mg_atk, std::to_string(power.magic));
}

void TsukaimaMagicParamView::Describe(engine::TypeBuilder<TsukaimaMagicParamView>& t) {
  using V = TsukaimaMagicParamView;
  t.Field("magic_name", &V::magic_name)
      .Field("magic_description", &V::magic_description)
      .Field("tsukaima_magic_icon", &V::tsukaima_magic_icon)
      .Field("ph_atk", &V::ph_atk)
      .Field("mg_atk", &V::mg_atk)
      .Field("type_icons", &V::type_icons);
}

}  // namespace game
