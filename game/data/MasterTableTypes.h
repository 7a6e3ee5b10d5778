#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>

// The list of master tables by record type, with the records only declared:
// enough to place a table in the list. MasterTableList.h adds the records
// themselves and their managers.
namespace game {

class MstTableBase;

// MstBattleRecords.h
struct MstTypeDamage;
struct MstSpeciesDamage;
struct MstEnemy;
struct MstBattleEnemyTable;
struct MstEnemyItemDrop;
struct MstEnemyChild;
struct MstAttack;
struct MstBuffDebuff;
struct MstEnemyActionLot;
struct MstEnemyAction;
struct MstBattleItem;
struct MstBattleTutorial;
struct MstSpEnemyLot;
// MstFamiliarRecords.h
struct MstTsukaima;
struct MstLvupExp;
struct MstTsukaimaHP;
struct MstTsukaimaSHP;
struct MstAtkTable;
struct MstDefTable;
struct MstLvupSummoner;
struct MstLvupMaterial;
struct MstBasicMagic;
struct MstTsukaimaMagic;
struct MstTsukaimaSkillParam;
struct MstTsukaimaSkillBullet;
struct MstTsukaimaTalk;
// MstQuestRecords.h
struct MstQuest;
struct MstWorld;
struct MstArea;
struct MstItem;
struct MstReward;
struct MstAdsReward;
struct MstSound;
struct MstCommonMessage;
struct MstShopLineup;
struct MstShopItemPack;
struct MstShopTalkGroup;
struct MstShopTalk;
struct MstEventTalkGroup;
struct MstEventTalk;
struct MstBattleTalkGroup;
struct MstBattleTalk;
struct MstBattleTsukaimaTalk;

template <class... R>
struct MstTypeList {};

// Every master table, in the order of the dispatch map.
using AllMasterTables =
    MstTypeList<MstTsukaima, MstLvupExp, MstLvupSummoner, MstLvupMaterial, MstTsukaimaHP, MstTsukaimaSHP,
                MstAtkTable, MstDefTable, MstTypeDamage, MstSpeciesDamage, MstEnemy, MstBattleEnemyTable,
                MstEnemyItemDrop, MstEnemyChild, MstAttack, MstQuest, MstWorld, MstArea, MstItem,
                MstBattleItem, MstBasicMagic, MstTsukaimaMagic, MstTsukaimaSkillParam, MstTsukaimaSkillBullet,
                MstTsukaimaTalk, MstCommonMessage, MstAdsReward, MstSound, MstBuffDebuff, MstShopTalk,
                MstShopTalkGroup, MstReward, MstShopLineup, MstShopItemPack, MstEnemyAction,
                MstEnemyActionLot, MstBattleTutorial, MstEventTalk, MstEventTalkGroup, MstBattleTalk,
                MstBattleTalkGroup, MstBattleTsukaimaTalk, MstSpEnemyLot>;

namespace master_list {

template <class... R>
constexpr std::size_t CountOf(MstTypeList<R...>) {
  return sizeof...(R);
}

// The position of T in the list of tables (a compile error when absent).
template <class T, class... R>
constexpr std::size_t IndexOf(MstTypeList<R...>) {
  constexpr bool same[] = {std::is_same_v<T, R>...};
  for (std::size_t i = 0; i < sizeof...(R); ++i)
    if (same[i]) return i;
  throw "not a master table";
}

// One manager per table, in list order.
using TableSlots = std::array<std::unique_ptr<MstTableBase>, CountOf(AllMasterTables{})>;

// The tables in groups of a few, each group's managers (and their table
// reading, the heavy part to compile) made in a file of its own:
// MasterTables<Group>.cpp, which includes only its group's record header.
// MasterTables.cpp checks that the groups hold every table once.
using BattleMasterTables =
    MstTypeList<MstTypeDamage, MstSpeciesDamage, MstAttack, MstBuffDebuff, MstBattleItem, MstBattleTutorial>;
using EnemyMasterTables = MstTypeList<MstEnemy, MstBattleEnemyTable, MstEnemyItemDrop, MstEnemyChild,
                                      MstEnemyActionLot, MstEnemyAction, MstSpEnemyLot>;
using FamiliarMasterTables =
    MstTypeList<MstTsukaima, MstLvupSummoner, MstLvupMaterial, MstBasicMagic, MstTsukaimaMagic,
                MstTsukaimaSkillParam, MstTsukaimaSkillBullet, MstTsukaimaTalk>;
using LevelMasterTables = MstTypeList<MstLvupExp, MstTsukaimaHP, MstTsukaimaSHP, MstAtkTable, MstDefTable>;
using QuestMasterTables =
    MstTypeList<MstQuest, MstWorld, MstArea, MstItem, MstReward, MstAdsReward, MstSound, MstCommonMessage>;
using ShopMasterTables = MstTypeList<MstShopLineup, MstShopItemPack, MstShopTalkGroup, MstShopTalk>;
using TalkMasterTables =
    MstTypeList<MstEventTalkGroup, MstEventTalk, MstBattleTalkGroup, MstBattleTalk, MstBattleTsukaimaTalk>;

void MakeBattleTables(TableSlots& slots);
void MakeEnemyTables(TableSlots& slots);
void MakeFamiliarTables(TableSlots& slots);
void MakeLevelTables(TableSlots& slots);
void MakeQuestTables(TableSlots& slots);
void MakeShopTables(TableSlots& slots);
void MakeTalkTables(TableSlots& slots);

}  // namespace master_list

}  // namespace game
