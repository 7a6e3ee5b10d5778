// The references of the battle tables: waves, enemies, drops, attacks, buffs
// and battle items.
#include "game/data/ContentChecker.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"

namespace game::content_check {

void CheckBattle(Checker& c) {
  std::unordered_set<int> buff_group_set;
  const auto* buff_groups =
      c.Groups<MstBuffDebuff>(buff_group_set, [](const MstBuffDebuff& r) { return r.group_id; });

  c.Each<MstBattleEnemyTable>([&](const MstBattleEnemyTable& r) {
    c.Ref<MstArea>(r, "area_id", r.area_id);
    c.Ref<MstEnemy>(r, "enemy_id", r.enemy_id);
    c.Ref<MstSound>(r, "bgm", r.bgm, Zero::IsNone);
  });
  c.Each<MstEnemyItemDrop>([&](const MstEnemyItemDrop& r) {
    c.Ref<MstEnemy>(r, "enemyMstId", r.enemyMstId);
    c.Ref<MstItem>(r, "dropItemId", r.dropItemId);
  });
  c.Each<MstEnemyChild>([&](const MstEnemyChild& r) {
    c.Ref<MstEnemy>(r, "parent_id", r.parent_id);
    c.Ref<MstEnemy>(r, "child_id", r.child_id);
  });
  c.Each<MstAttack>([&](const MstAttack& r) {
    c.GroupRef(r, "buf_group_id", r.buf_group_id, buff_groups, "MstBuffDebuff group", Zero::IsNone);
    // The one fighter this bullet may hit: a familiar or an enemy.
    if (r.targetMstId > 0 && c.Loaded<MstTsukaima>() && c.Loaded<MstEnemy>() &&
        c.tables().Get<MstTsukaima>(r.targetMstId) == nullptr &&
        c.tables().Get<MstEnemy>(r.targetMstId) == nullptr)
      c.Report(r, "targetMstId", "names no MstTsukaima or MstEnemy row " + std::to_string(r.targetMstId));
  });
  c.Each<MstBuffDebuff>(
      [&](const MstBuffDebuff& r) { c.Ref<MstAttack>(r, "bullet_mst_id", r.bullet_mst_id, Zero::IsNone); });
  c.Each<MstEnemyActionLot>([&](const MstEnemyActionLot& r) {
    c.Ref<MstEnemy>(r, "enemyMstId", r.enemyMstId);
    // "The previous group was ..." names an action group; 0 is "no group yet".
    if (r.conditionA == EnemyActionCondition::PrevGroupIDSelected)
      c.Ref<MstEnemyActionLot>(r, "valueA", r.valueA, Zero::IsNone);
    if (r.conditionB == EnemyActionCondition::PrevGroupIDSelected)
      c.Ref<MstEnemyActionLot>(r, "valueB", r.valueB, Zero::IsNone);
  });
  c.Each<MstEnemyAction>([&](const MstEnemyAction& r) { c.Ref<MstEnemyActionLot>(r, "groupID", r.groupID); });
  c.Each<MstBattleItem>([&](const MstBattleItem& r) {
    c.Ref<MstItem>(r, "item_id", r.item_id);
    // The loadout holds item ids and the battle reads battle-item ids; both
    // readings agree only when the two ids are the same.
    if (r.item_id != r.mst_id)
      c.Report(r, "item_id",
               "is " + std::to_string(r.item_id) + ", not the row's mst_id " + std::to_string(r.mst_id));
    c.Ref<MstAttack>(r, "bullet_id", r.bullet_id,
                     r.type == BattleItemType::Equip ? Zero::IsNone : Zero::Broken);
    c.Ref<MstBuffDebuff>(r, "buff_id", r.buff_id, Zero::IsNone);
    c.Ref<MstTsukaima>(r, "use_tsukaima", r.use_tsukaima, Zero::NonPositiveAny);
    if (r.type == BattleItemType::Skill) c.Ref<MstTsukaimaSkillParam>(r, "mst_id", r.mst_id);
    if (r.type == BattleItemType::Equip && c.Loaded<MstBuffDebuff>()) {
      // An Equip card's buff is read both as its buff_id row and as the buff
      // group numbered like the card: the row must belong to that group.
      const MstBuffDebuff* buff = c.tables().Get<MstBuffDebuff>(r.buff_id);
      if (r.buff_id == 0)
        c.Report(r, "buff_id", "is 0; an Equip card names a buff row of group " + std::to_string(r.mst_id));
      else if (buff != nullptr && buff->group_id != r.mst_id)
        c.Report(r, "buff_id",
                 "names MstBuffDebuff row " + std::to_string(r.buff_id) + " of group " +
                     std::to_string(buff->group_id) + ", not the card's group " + std::to_string(r.mst_id));
    }
  });
  c.Each<MstSpEnemyLot>([&](const MstSpEnemyLot& r) { c.Ref<MstEnemy>(r, "enemyId", r.enemyId); });
}

}  // namespace game::content_check
