#include "game/menus/dictionary/EnemyParamView.h"

#include <utility>
#include <vector>

#include "engine/codec/NumberFormat.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "game/data/GlobalData.h"
#include "game/data/MasterTables.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstQuestRecords.h"
#include "game/data/SpeciesDamageManager.h"
#include "game/data/TypeDamageManager.h"
#include "game/enemies/EnemyManager.h"
#include "game/frame/PrefabName.h"
#include "game/frame/icons/ItemIcon.h"
#include "game/frame/icons/MonsterIcon.h"
#include "game/frame/icons/TypeIcon.h"
#include "game/menus/panels/PanelWidgets.h"
#include "game/menus/panels/TsukaimaParamView.h"

namespace game {

using panel_widgets::SetActive;
using panel_widgets::SetText;

namespace {

int CountOf(const SaveIntMap& map, int id) {
  if (!map) return 0;
  const int* v = map->Find(id);
  return v != nullptr ? *v : 0;
}

}  // namespace

void EnemyParamView::SetEnemy(int mst_id) {
  const MstEnemy* row = world().State<MasterTables>().Get<MstEnemy>(mst_id);
  mst_id_ = row != nullptr ? mst_id : 0;
  if (row != nullptr)
    if (MonsterIcon* i = icon.Get()) i->SetIcon(mst_id);
}

const MstEnemy* EnemyParamView::Mst() const {
  return mst_id_ != 0 ? world().State<MasterTables>().Get<MstEnemy>(mst_id_) : nullptr;
}

void EnemyParamView::SetEnemySecret(int mst_id) {
  if (MonsterIcon* i = icon.Get()) {
    const engine::Ref<MonsterIcon> shown(i);
    i->LoadIcon(PrefabName::MonsterIcon(mst_id), PrefabFactory::PrefabType::MonsterIcon, [shown] {
      MonsterIcon* m = shown.Get();
      engine::SceneObject* loaded = m != nullptr ? m->LoadedObj() : nullptr;
      if (loaded == nullptr) return;
      // The icon's picture is an image or a sprite, whichever it has.
      const engine::Color black{0, 0, 0, 1};
      if (auto* image = loaded->GetComponentInChildren<engine::Image>(true))
        image->color = black;
      else if (auto* sprite = loaded->GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->color = black;
    });
  }
  SetText(name, kSecretName);
}

float EnemyParamView::GetMag(engine::World& world, ElementType type, const MstEnemy& e) {
  return TypeDamageManager::GetEnemyMag(world, type, &e) * SpeciesDamageManager::GetEnemyMag(world, type, &e);
}

std::string EnemyParamView::SpeciesName(engine::World& world, SpeciesType species) {
  if (species == SpeciesType::None) return "";
  for (const MstSpeciesDamage& row : world.State<MasterTables>().Instance<MstSpeciesDamage>().DataList())
    if (row.type_name == species) return row.name;
  return "";
}

void EnemyParamView::Apply(int vital, int attack, int defense) {
  const MstEnemy* e = Mst();
  if (e == nullptr) return;
  engine::World& w = world();
  const int total = vital + attack + defense;
  SetText(lv, std::to_string(total));
  SetText(name, e->name);
  SetText(hp, std::to_string(EnemyManager::GetHP(vital, e)));
  SetText(sp, std::to_string(EnemyManager::GetSP(defense, e)));
  SetText(atk_p, std::to_string(EnemyManager::GetPAtk(w, attack, e)));
  SetText(atk_m, std::to_string(EnemyManager::GetMAtk(w, attack, e)));
  SetText(def_p, engine::FormatNumber("{0:0.0}", EnemyManager::GetPDef(w, defense, e)));
  SetText(def_m, engine::FormatNumber("{0:0.0}", EnemyManager::GetMDef(w, defense, e)));

  TsukaimaParamView::SetResistances(
      *this, [&](ElementType type) { return GetMag(w, type, *e); }, e->poisonTolerance, e->paralyzeTolerance);
  const BattleData& battle = w.State<GlobalData>().SaveData.battleData;
  SetText(defeat_count, std::to_string(CountOf(battle.enemyDefeatCountList, e->mst_id)));
  SetText(dead_count, std::to_string(CountOf(battle.enemyDeadCountList, e->mst_id)));
  ApplyDrops(*e, total);
  SetText(jewel, std::to_string(EnemyManager::GetJewel(w, total, e, 100)));
  SetText(exp, std::to_string(EnemyManager::GetEXP(w, total, e, 100)));
  SetText(species1, SpeciesName(w, e->species1));
  SetText(species2, SpeciesName(w, e->species2));
  if (TypeIcon* t = type1.Get()) t->SetType(e->type1);
  if (TypeIcon* t = type2.Get()) {
    t->object().SetActive(e->type2 != ElementType::None);
    if (e->type2 != ElementType::None) t->SetType(e->type2);
  }
}

void EnemyParamView::ApplyDrops(const MstEnemy& e, int total) {
  if (drop1_root.Get() == nullptr || drop2_root.Get() == nullptr) return;
  engine::World& w = world();
  const MasterTables& tables = w.State<MasterTables>();
  SetActive(drop_empty, true);
  SetActive(drop1_root, false);
  SetActive(drop2_root, false);
  const MstEnemyItemDrop* rows[2] = {nullptr, nullptr};
  int found = 0;
  for (const MstEnemyItemDrop& row : tables.Instance<MstEnemyItemDrop>().DataList()) {
    if (row.enemyMstId != e.mst_id || row.lvmin > total || total > row.lvmax) continue;
    rows[found++] = &row;
    if (found == 2) break;
  }
  if (found == 0) return;
  SetActive(drop_empty, false);
  struct Place {
    const engine::Ref<engine::SceneObject>* root;
    const engine::Ref<ItemIcon>* icon;
    const engine::Ref<engine::Text>* name;
    const engine::Ref<engine::Text>* rate;
  };
  const Place places[2] = {{&drop1_root, &drop1_icon, &drop1_name, &drop1_persent},
                           {&drop2_root, &drop2_icon, &drop2_name, &drop2_persent}};
  for (int k = 0; k < found; ++k) {
    const MstEnemyItemDrop& row = *rows[k];
    SetActive(*places[k].root, true);
    if (ItemIcon* i = places[k].icon->Get()) i->SetIcon(row.dropItemId);
    const MstItem* item = tables.Get<MstItem>(row.dropItemId);
    SetText(*places[k].name, item != nullptr ? item->name : "");
    SetText(*places[k].rate, engine::FormatGeneral(row.dropRate) + "%");
  }
}

void EnemyParamView::Describe(engine::TypeBuilder<EnemyParamView>& t) {
  using V = EnemyParamView;
  t.Field("icon", &V::icon)
      .Field("name", &V::name)
      .Field("lv", &V::lv)
      .Field("hp", &V::hp)
      .Field("sp", &V::sp)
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
      .Field("defeat_count", &V::defeat_count)
      .Field("dead_count", &V::dead_count)
      .Field("drop_empty", &V::drop_empty)
      .Field("drop1_root", &V::drop1_root)
      .Field("drop1_icon", &V::drop1_icon)
      .Field("drop1_name", &V::drop1_name)
      .Field("drop1_persent", &V::drop1_persent)
      .Field("drop2_root", &V::drop2_root)
      .Field("drop2_icon", &V::drop2_icon)
      .Field("drop2_name", &V::drop2_name)
      .Field("drop2_persent", &V::drop2_persent)
      .Field("jewel", &V::jewel)
      .Field("exp", &V::exp)
      .Field("species1", &V::species1)
      .Field("species2", &V::species2)
      .Field("type1", &V::type1)
      .Field("type2", &V::type2);
}

}  // namespace game
