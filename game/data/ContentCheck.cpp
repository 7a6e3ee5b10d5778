#include "game/data/ContentCheck.h"

#include <string_view>
#include <unordered_set>
#include <utility>

namespace game {
namespace {

// What a reference value of 0 (or less) means for its field.
enum class Zero {
  Broken,         // every value must name a row
  IsNone,         // 0 means "none"
  NonPositiveAny  // 0 or less means "any"
};

class Checker {
 public:
  explicit Checker(const MasterTables& tables) : tables_(tables) {}

  std::vector<ContentProblem> Take() { return std::move(problems_); }

  template <class R>
  bool Loaded() const {
    const MstTableBase* table = tables_.Find(R::kTable);
    return table != nullptr && table->IsLoaded();
  }

  // Calls f for every row of a loaded table, in file order.
  template <class R, class F>
  void Each(F&& f) {
    if (!Loaded<R>()) return;
    for (const R& row : tables_.Instance<R>().DataList()) f(row);
  }

  // The field of `row` must name a row of table T by T's key.
  template <class T, class R>
  void Ref(const R& row, std::string_view field, int value, Zero zero = Zero::Broken) {
    if (Skipped(value, zero) || !Loaded<T>()) return;
    if (tables_.Get<T>(value) == nullptr) Missing<R>(row, field, std::string(T::kTable) + " row", value);
  }

  // The field must name a group that some row of the group table carries.
  template <class R>
  void GroupRef(const R& row, std::string_view field, int value, const std::unordered_set<int>* groups,
                std::string_view what, Zero zero = Zero::Broken) {
    if (Skipped(value, zero) || groups == nullptr) return;
    if (groups->count(value) == 0) Missing<R>(row, field, std::string(what), value);
  }

  // Every group id of the rows of R, or null when R is not loaded.
  template <class R, class G>
  const std::unordered_set<int>* Groups(std::unordered_set<int>& out, G&& group_of) {
    if (!Loaded<R>()) return nullptr;
    for (const R& row : tables_.Instance<R>().DataList()) out.insert(group_of(row));
    return &out;
  }

  template <class R>
  void Report(const R& row, std::string_view field, std::string message) {
    problems_.push_back({std::string(R::kTable), KeyText(row.Key()), std::string(field), std::move(message)});
  }

  const MasterTables& tables() const { return tables_; }

 private:
  static bool Skipped(int value, Zero zero) {
    return (zero == Zero::IsNone && value == 0) || (zero == Zero::NonPositiveAny && value <= 0);
  }

  template <class R>
  void Missing(const R& row, std::string_view field, const std::string& what, int value) {
    Report(row, field, "names no " + what + " " + std::to_string(value));
  }

  const MasterTables& tables_;
  std::vector<ContentProblem> problems_;
};

void CheckFamiliars(Checker& c) {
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

void CheckTalkScript(Checker& c, const auto& row, EventTalkCommand command, int param1) {
  if (command == EventTalkCommand::BGM || command == EventTalkCommand::SE)
    c.Ref<MstSound>(row, "param1", param1);
}

void CheckQuestsAndShop(Checker& c) {
  std::unordered_set<int> reward_group_set;
  const auto* reward_groups =
      c.Groups<MstReward>(reward_group_set, [](const MstReward& r) { return r.group_id; });
  std::unordered_set<int> pack_set;
  const auto* packs = c.Groups<MstShopItemPack>(pack_set, [](const MstShopItemPack& r) { return r.pack_id; });

  c.Each<MstQuest>(
      [&](const MstQuest& r) { c.Ref<MstQuest>(r, "requireQuest", r.requireQuest, Zero::IsNone); });
  c.Each<MstWorld>([&](const MstWorld& r) {
    c.Ref<MstQuest>(r, "questId", r.questId);
    c.Ref<MstItem>(r, "keyId", r.keyId, Zero::IsNone);
  });
  c.Each<MstArea>([&](const MstArea& r) {
    c.Ref<MstWorld>(r, "worldId", r.worldId);
    c.Ref<MstArea>(r, "require_area", r.require_area, Zero::IsNone);
    c.Ref<MstSound>(r, "bgm", r.bgm, Zero::IsNone);
  });
  c.Each<MstReward>([&](const MstReward& r) { c.Ref<MstItem>(r, "item_id", r.item_id); });
  c.Each<MstAdsReward>([&](const MstAdsReward& r) { c.Ref<MstItem>(r, "item_id", r.item_id); });
  c.Each<MstShopLineup>([&](const MstShopLineup& r) {
    c.Ref<MstItem>(r, "payment_item_id", r.payment_item_id, Zero::IsNone);
    // The product is an item, or a pack named by the pack rows' pack_id.
    const bool is_pack = packs != nullptr && packs->count(r.item_id) != 0;
    if (!is_pack) c.Ref<MstItem>(r, "item_id", r.item_id);
    switch (r.condition) {
      case ShopSellCondition::ClearArea:
        c.Ref<MstArea>(r, "conditionValue", r.conditionValue);
        break;
      case ShopSellCondition::WorldUnlocked:
        c.Ref<MstWorld>(r, "conditionValue", r.conditionValue);
        break;
      case ShopSellCondition::HaveTsukaima:
        c.Ref<MstTsukaima>(r, "conditionValue", r.conditionValue);
        break;
      default:
        break;
    }
  });
  c.Each<MstShopItemPack>([&](const MstShopItemPack& r) { c.Ref<MstItem>(r, "item_id", r.item_id); });
  c.Each<MstShopTalkGroup>([&](const MstShopTalkGroup& r) {
    c.GroupRef(r, "reward_group_id", r.reward_group_id, reward_groups, "MstReward group", Zero::IsNone);
    if (r.lotcondition == ShopTalkLotType::PlayWorld) c.Ref<MstWorld>(r, "lotparam", r.lotparam);
    if (r.lotcondition == ShopTalkLotType::ClearArea) c.Ref<MstArea>(r, "lotparam", r.lotparam);
  });
  c.Each<MstShopTalk>([&](const MstShopTalk& r) { c.Ref<MstShopTalkGroup>(r, "group_id", r.group_id); });

  const auto story_condition = [&](const MstEventTalkGroup& r, std::string_view field,
                                   EventTalkCondition condition, int param) {
    switch (condition) {
      case EventTalkCondition::ClearArea:
        c.Ref<MstArea>(r, field, param);
        break;
      case EventTalkCondition::WorldUnlocked:
        c.Ref<MstWorld>(r, field, param);
        break;
      case EventTalkCondition::HaveTsukaima:
        c.Ref<MstTsukaima>(r, field, param);
        break;
      default:
        break;
    }
  };
  c.Each<MstEventTalkGroup>([&](const MstEventTalkGroup& r) {
    story_condition(r, "conditionParam", r.fireCondition, r.conditionParam);
    story_condition(r, "conditionParam2", r.fireCondition2, r.conditionParam2);
    c.GroupRef(r, "reward_group_id", r.reward_group_id, reward_groups, "MstReward group", Zero::IsNone);
  });
  c.Each<MstEventTalk>([&](const MstEventTalk& r) {
    c.Ref<MstEventTalkGroup>(r, "group_id", r.group_id);
    CheckTalkScript(c, r, r.command, r.param1);
  });
  c.Each<MstBattleTalkGroup>([&](const MstBattleTalkGroup& r) {
    c.Ref<MstBattleTalkGroup>(r, "referID", r.referID, Zero::IsNone);
    c.Ref<MstEnemy>(r, "enemyID", r.enemyID);
    c.Ref<MstTsukaima>(r, "tsukaimaID", r.tsukaimaID);
  });
  c.Each<MstBattleTalk>([&](const MstBattleTalk& r) {
    c.Ref<MstBattleTalkGroup>(r, "group_id", r.group_id);
    CheckTalkScript(c, r, r.command, r.param1);
  });
  c.Each<MstBattleTsukaimaTalk>([&](const MstBattleTsukaimaTalk& r) {
    c.Ref<MstTsukaima>(r, "tsukaimaID", r.tsukaimaID);
    c.Ref<MstArea>(r, "areaID", r.areaID, Zero::IsNone);
  });
}

}  // namespace

std::vector<ContentProblem> CheckContent(const MasterTables& tables) {
  Checker c(tables);
  CheckFamiliars(c);
  CheckBattle(c);
  CheckQuestsAndShop(c);
  return c.Take();
}

}  // namespace game
