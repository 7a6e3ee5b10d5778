#include "game/data/ContentCheck.h"

#include <string>

#include "game/data/ContentChecker.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"

namespace game {
namespace content_check {

namespace {

// Every level a familiar's sub-level can be raised from (0 up to below the
// highest TsukaimaLvCap param) has its MstLvupMaterial row, and a row that
// asks for a material names one of the four kinds: otherwise the level-up
// window's cost view of that level would keep the previous level's cost.
void CheckLevelUpCosts(Checker& c) {
  if (!c.Loaded<MstLvupSummoner>() || !c.Loaded<MstLvupMaterial>()) return;
  const MstLvupSummoner* highest = nullptr;
  for (const MstLvupSummoner& r : c.tables().Instance<MstLvupSummoner>().DataList())
    if (r.type == SummonerLvType::TsukaimaLvCap && (highest == nullptr || r.param > highest->param))
      highest = &r;
  if (highest != nullptr) {
    int missing = 0, first = -1;
    for (int level = 0; level < highest->param; ++level)
      if (c.tables().Get<MstLvupMaterial>(level) == nullptr) {
        if (missing++ == 0) first = level;
      }
    if (missing > 0)
      c.Report(*highest, "param",
               "cap " + std::to_string(highest->param) +
                   " needs an MstLvupMaterial row for every level below it; " + std::to_string(missing) +
                   " missing, the first for level " + std::to_string(first));
  }
  c.Each<MstLvupMaterial>([&](const MstLvupMaterial& r) {
    const int kind = static_cast<int>(r.material);
    if (r.amount > 0 && (kind < static_cast<int>(LvupMaterialType::Normal) ||
                         kind > static_cast<int>(LvupMaterialType::SelfType2)))
      c.Report(r, "material",
               "amount " + std::to_string(r.amount) + " of no material kind (" + std::to_string(kind) + ")");
  });
}

}  // namespace

void CheckFamiliars(Checker& c) {
  CheckLevelUpCosts(c);
  c.Each<MstTsukaima>([&](const MstTsukaima& r) {
    c.Ref<MstTsukaimaHP>(r, "hprank", r.hprank);
    c.Ref<MstTsukaimaSHP>(r, "gprank", r.gprank);
    c.Ref<MstAtkTable>(r, "patkrank", r.patkrank);
    c.Ref<MstAtkTable>(r, "matkrank", r.matkrank);
    c.Ref<MstDefTable>(r, "pdefrank", r.pdefrank);
    c.Ref<MstDefTable>(r, "mdefrank", r.mdefrank);
    c.Ref<MstLvupExp>(r, "exprank", r.exprank);
    c.Ref<MstTsukaimaMagic>(r, "default_magic", r.default_magic);
    c.Ref<MstItem>(r, "material_normal1", r.material_normal1);
    c.Ref<MstItem>(r, "material_normal2", r.material_normal2);
    c.Ref<MstItem>(r, "material_type1", r.material_type1);
    c.Ref<MstItem>(r, "material_type2", r.material_type2);
    c.Ref<MstItem>(r, "original_item_id", r.original_item_id);
  });
  c.Each<MstBasicMagic>([&](const MstBasicMagic& r) {
    c.Ref<MstItem>(r, "item_id", r.item_id);
    c.Ref<MstAttack>(r, "attack_id", r.attack_id);
  });
  c.Each<MstTsukaimaMagic>([&](const MstTsukaimaMagic& r) {
    c.Ref<MstItem>(r, "item_mst_id", r.item_mst_id);
    c.Ref<MstTsukaima>(r, "tsukaima_mst_id", r.tsukaima_mst_id);
    c.Ref<MstAttack>(r, "attack_id1", r.attack_id1, Zero::IsNone);
    c.Ref<MstAttack>(r, "attack_id2", r.attack_id2, Zero::IsNone);
    c.Ref<MstAttack>(r, "attack_id3", r.attack_id3, Zero::IsNone);
    c.Ref<MstAttack>(r, "attack_id4", r.attack_id4, Zero::IsNone);
  });
  c.Each<MstTsukaimaSkillParam>(
      [&](const MstTsukaimaSkillParam& r) { c.Ref<MstBattleItem>(r, "mst_id", r.mst_id); });
  c.Each<MstTsukaimaSkillBullet>([&](const MstTsukaimaSkillBullet& r) {
    c.Ref<MstTsukaimaSkillParam>(r, "group_id", r.group_id);
    c.Ref<MstAttack>(r, "bullet_mst_id", r.bullet_mst_id);
    c.Ref<MstSound>(r, "sound_id", r.sound_id, Zero::IsNone);
  });
  c.Each<MstTsukaimaTalk>([&](const MstTsukaimaTalk& r) {
    c.Ref<MstTsukaima>(r, "tsukaima_mst_id", r.tsukaima_mst_id);
    if (r.lotcondition == TsukaimaTalkLotType::PlayWorld) c.Ref<MstWorld>(r, "lotparam", r.lotparam);
    if (r.lotcondition == TsukaimaTalkLotType::ClearArea) c.Ref<MstArea>(r, "lotparam", r.lotparam);
  });
}

}  // namespace content_check

std::vector<ContentProblem> CheckContent(const MasterTables& tables) {
  content_check::Checker c(tables);
  content_check::CheckFamiliars(c);
  content_check::CheckBattle(c);
  std::unordered_set<int> reward_group_set;
  const auto* reward_groups =
      c.Groups<MstReward>(reward_group_set, [](const MstReward& r) { return r.group_id; });
  content_check::CheckQuestsAndShop(c, reward_groups);
  content_check::CheckTalks(c, reward_groups);
  return c.Take();
}

}  // namespace game
