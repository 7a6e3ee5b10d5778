#pragma once
#include "game/data/MasterTableTypes.h"
#include "game/data/MstBattleRecords.h"
#include "game/data/MstDataManagerBase.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstQuestRecords.h"

namespace game {

using MstTsukaimaManager = MstDataManager<MstTsukaima>;
using MstLvupExpManager = MstDataManager<MstLvupExp>;
using MstLvupSummonerManager = MstDataManager<MstLvupSummoner>;
using MstLvupMaterialManager = MstDataManager<MstLvupMaterial>;
using MstTsukaimaHPManager = MstDataManager<MstTsukaimaHP>;
using MstTsukaimaSHPManager = MstDataManager<MstTsukaimaSHP>;
using MstAtkTableManager = MstDataManager<MstAtkTable>;
using MstDefTableManager = MstDataManager<MstDefTable>;
using MstTypeDamageManager = MstDataManager<MstTypeDamage>;
using MstSpeciesDamageManager = MstDataManager<MstSpeciesDamage>;
using MstEnemyManager = MstDataManager<MstEnemy>;
using MstBattleEnemyTableManager = MstDataManager<MstBattleEnemyTable>;
using MstEnemyItemDropManager = MstDataManager<MstEnemyItemDrop>;
using MstEnemyChildManager = MstDataManager<MstEnemyChild>;
using MstAttackManager = MstDataManager<MstAttack>;
using MstQuestManager = MstDataManager<MstQuest>;
using MstWorldManager = MstDataManager<MstWorld>;
using MstAreaManager = MstDataManager<MstArea>;
using MstItemManager = MstDataManager<MstItem>;
using MstBattleItemManager = MstDataManager<MstBattleItem>;
using MstBasicMagicManager = MstDataManager<MstBasicMagic>;
using MstTsukaimaMagicManager = MstDataManager<MstTsukaimaMagic>;
using MstTsukaimaSkillParamManager = MstDataManager<MstTsukaimaSkillParam>;
using MstTsukaimaSkillBulletManager = MstDataManager<MstTsukaimaSkillBullet>;
using MstTsukaimaTalkManager = MstDataManager<MstTsukaimaTalk>;
using MstCommonMessageManager = MstDataManager<MstCommonMessage>;
using MstAdsRewardManager = MstDataManager<MstAdsReward>;
using MstSoundManager = MstDataManager<MstSound>;
using MstBuffDebuffManager = MstDataManager<MstBuffDebuff>;
using MstShopTalkManager = MstDataManager<MstShopTalk>;
using MstShopTalkGroupManager = MstDataManager<MstShopTalkGroup>;
using MstRewardManager = MstDataManager<MstReward>;
using MstShopLineupManager = MstDataManager<MstShopLineup>;
using MstShopItemPackManager = MstDataManager<MstShopItemPack>;
using MstEnemyActionManager = MstDataManager<MstEnemyAction>;
using MstEnemyActionLotManager = MstDataManager<MstEnemyActionLot>;
using MstBattleTutorialManager = MstDataManager<MstBattleTutorial>;
using MstEventTalkManager = MstDataManager<MstEventTalk>;
using MstEventTalkGroupManager = MstDataManager<MstEventTalkGroup>;
using MstBattleTalkManager = MstDataManager<MstBattleTalk>;
using MstBattleTalkGroupManager = MstDataManager<MstBattleTalkGroup>;
using MstBattleTsukaimaTalkManager = MstDataManager<MstBattleTsukaimaTalk>;
using MstSpEnemyLotManager = MstDataManager<MstSpEnemyLot>;

}  // namespace game
