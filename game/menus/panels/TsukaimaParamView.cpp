#include "game/menus/panels/TsukaimaParamView.h"

#include <utility>

#include "engine/codec/NumberFormat.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/ParamGetter.h"
#include "game/data/SpeciesDamageManager.h"
#include "game/data/TsukaimaManager.h"
#include "game/data/TypeDamageManager.h"
#include "game/frame/icons/TsukaimaIcon.h"
#include "game/menus/panels/PanelWidgets.h"

namespace game {

using panel_widgets::SetText;

void TsukaimaParamView::SetTsukaima(int mst_id) {
  engine::World& w = world();
  const MasterTables& tables = w.State<MasterTables>();
  const UserTsukaima* user = TsukaimaManager::GetUserTsukaima(w, mst_id);
  const MstTsukaima* row = tables.Get<MstTsukaima>(mst_id);
  if (user == nullptr || row == nullptr) return;
  const MstTsukaimaHP* hp_row = tables.Get<MstTsukaimaHP>(row->hprank);
  const MstTsukaimaSHP* sp_row = tables.Get<MstTsukaimaSHP>(row->gprank);
  const MstAtkTable* patk_row = tables.Get<MstAtkTable>(row->patkrank);
  const MstAtkTable* matk_row = tables.Get<MstAtkTable>(row->matkrank);
  const MstDefTable* pdef_row = tables.Get<MstDefTable>(static_cast<float>(row->pdefrank));
  const MstDefTable* mdef_row = tables.Get<MstDefTable>(static_cast<float>(row->mdefrank));
  if (!hp_row || !sp_row || !patk_row || !matk_row || !pdef_row || !mdef_row) return;

  if (TsukaimaIcon* icon = tsukaima_icon.Get()) icon->SetIcon(mst_id);
  SetText(name, row->name);
  SetText(second_name, row->secondname);
  SetText(lv, std::to_string(user->level));
  SetText(hp, std::to_string(ParamGetter::Get(w, hp_row, user->level_vital)));
  SetText(sp, std::to_string(ParamGetter::Get(w, sp_row, user->level_defense)));
  SetText(atk_p, std::to_string(ParamGetter::Get(w, patk_row, user->level_attack)));
  SetText(atk_m, std::to_string(ParamGetter::Get(w, matk_row, user->level_attack)));
  SetText(def_p, engine::FormatNumber("{0:0.0}", ParamGetter::Get(w, pdef_row, user->level_defense)));
  SetText(def_m, engine::FormatNumber("{0:0.0}", ParamGetter::Get(w, mdef_row, user->level_defense)));
  SetText(friendly, engine::FormatNumber("{0:0.0}%", user->friendly));

  SetResistances(
      *this, [&](ElementType type) { return GetMag(w, type, *row); }, row->poisonTolerance,
      row->paralyzeTolerance);
  SetText(description, row->description);
  SetText(flavor_text, row->flavortext);
}

float TsukaimaParamView::GetMag(engine::World& world, ElementType type, const MstTsukaima& row) {
  return TypeDamageManager::GetTsukaiamMag(world, type, &row) *
         SpeciesDamageManager::GetTsukaiamMag(world, type, &row);
}

std::string TsukaimaParamView::MagText(float mag) {
  const std::string text = engine::FormatNumber("x{0:0.00}", mag);
  if (mag <= 0.75f) return "<color=red>" + text + "</color>";
  if (mag >= 1.25f) return "<color=blue>" + text + "</color>";
  return text;
}

void TsukaimaParamView::SetMagText(const engine::Ref<engine::Text>& label, float mag) {
  SetText(label, MagText(mag));
}

void TsukaimaParamView::Describe(engine::TypeBuilder<TsukaimaParamView>& t) {
  using V = TsukaimaParamView;
  t.Field("tsukaima_icon", &V::tsukaima_icon)
      .Field("name", &V::name)
      .Field("second_name", &V::second_name)
      .Field("lv", &V::lv)
      .Field("hp", &V::hp)
      .Field("sp", &V::sp)
      .Field("friendly", &V::friendly)
      .Field("atk_p", &V::atk_p)
      .Field("atk_m", &V::atk_m)
      .Field("def_p", &V::def_p)
      .Field("def_m", &V::def_m)
      .Field("mag_none", &V::mag_none)
      .Field("mag_sword", &V::mag_sword)
      .Field("mag_arrow", &V::mag_arrow)
      .Field("mag_fire", &V::mag_fire)
      .Field("mag_water", &V::mag_water)
      .Field("mag_thunder", &V::mag_thunder)
      .Field("mag_ground", &V::mag_ground)
      .Field("mag_plant", &V::mag_plant)
      .Field("mag_ice", &V::mag_ice)
      .Field("bad_poison", &V::bad_poison)
      .Field("bad_paralyze", &V::bad_paralyze)
      .Field("description", &V::description)
      .Field("flavor_text", &V::flavor_text);
}

}  // namespace game
