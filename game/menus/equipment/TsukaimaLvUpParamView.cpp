#include "game/menus/equipment/TsukaimaLvUpParamView.h"

#include <string>

#include "engine/codec/NumberFormat.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/data/MasterTables.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/ParamGetter.h"
#include "game/data/SaveRecords.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::Text>& label, const std::string& text, bool rises, engine::Color up,
          engine::Color otherwise) {
  engine::Text* t = label.Get();
  if (t == nullptr) return;
  t->text = text;
  t->color = rises ? up : otherwise;
}

}  // namespace

void TsukaimaLvUpParamView::SetTsukaima(const UserTsukaima& user, int v, int a, int d) {
  engine::World& w = world();
  const MasterTables& tables = w.State<MasterTables>();
  const MstTsukaima* row = tables.Get<MstTsukaima>(user.mst_id);
  if (row == nullptr) return;
  const MstTsukaimaHP* hp_row = tables.Get<MstTsukaimaHP>(row->hprank);
  const MstTsukaimaSHP* sp_row = tables.Get<MstTsukaimaSHP>(row->gprank);
  const MstAtkTable* patk_row = tables.Get<MstAtkTable>(row->patkrank);
  const MstAtkTable* matk_row = tables.Get<MstAtkTable>(row->matkrank);
  const MstDefTable* pdef_row = tables.Get<MstDefTable>(static_cast<float>(row->pdefrank));
  const MstDefTable* mdef_row = tables.Get<MstDefTable>(static_cast<float>(row->mdefrank));
  if (!hp_row || !sp_row || !patk_row || !matk_row || !pdef_row || !mdef_row) return;

  const engine::Color up = lv_up_color;
  Show(lv, std::to_string(v + a + d), v + a + d > user.level, up, def_color);
  Show(lv_vital, std::to_string(v), v > user.level_vital, up, def_lv_button_text_color);
  Show(lv_attack, std::to_string(a), a > user.level_attack, up, def_lv_button_text_color);
  Show(lv_defense, std::to_string(d), d > user.level_defense, up, def_lv_button_text_color);

  auto show_int = [&](const engine::Ref<engine::Text>& label, int planned, int saved) {
    Show(label, std::to_string(planned), planned > saved, up, def_color);
  };
  show_int(hp, ParamGetter::Get(w, hp_row, v), ParamGetter::Get(w, hp_row, user.level_vital));
  show_int(sp, ParamGetter::Get(w, sp_row, d), ParamGetter::Get(w, sp_row, user.level_defense));
  show_int(atk_p, ParamGetter::Get(w, patk_row, a), ParamGetter::Get(w, patk_row, user.level_attack));
  show_int(atk_m, ParamGetter::Get(w, matk_row, a), ParamGetter::Get(w, matk_row, user.level_attack));
  auto show_def = [&](const engine::Ref<engine::Text>& label, const MstDefTable* r) {
    const float planned = ParamGetter::Get(w, r, d);
    Show(label, engine::FormatNumber("{0:0.0}", planned),
         planned > ParamGetter::Get(w, r, user.level_defense), up, def_color);
  };
  show_def(def_p, pdef_row);
  show_def(def_m, mdef_row);
}

void TsukaimaLvUpParamView::Describe(engine::TypeBuilder<TsukaimaLvUpParamView>& t) {
  using V = TsukaimaLvUpParamView;
  t.Field("lv", &V::lv)
      .Field("lv_vital", &V::lv_vital)
      .Field("lv_attack", &V::lv_attack)
      .Field("lv_defense", &V::lv_defense)
      .Field("hp", &V::hp)
      .Field("sp", &V::sp)
      .Field("atk_p", &V::atk_p)
      .Field("atk_m", &V::atk_m)
      .Field("def_p", &V::def_p)
      .Field("def_m", &V::def_m)
      .Field("def_color", &V::def_color)
      .Field("lv_up_color", &V::lv_up_color)
      .Field("def_lv_button_text_color", &V::def_lv_button_text_color);
}

}  // namespace game
