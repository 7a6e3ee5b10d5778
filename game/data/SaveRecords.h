#pragma once
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/reflect/Fields.h"
#include "game/data/PresentReceivedTmpData.h"
#include "game/data/SaveTypes.h"

namespace engine {
class World;
}

// The records of the player's progress, each with its start values and the
// operations it carries. Members keep their stored key names, in stored
// order; the save file's layout follows these descriptions exactly. Lists,
// strings and dictionaries that a file may hold as nil are optional: the
// operations read an absent list as empty, and those that add to one make it
// first. Every change is in memory; SaveData::Save makes it last.
namespace game {

using engine::Field;

// The layout versions the game writes into saveDataVersion.
inline constexpr std::string_view kSaveDataVersion103 = "1.0.3";
inline constexpr std::string_view kSaveDataVersion105 = "1.0.5";

// The account.
struct UserData {
  SaveString userID = std::string();    // from the server's account creation
  SaveString userName = std::string();  // "SUMMONER" after sign-up; empty: no account yet
  SaveString uuid = std::string();      // the account pass; never logged
  bool reviewComplete = false;
  TutorialState tutorialState = TutorialState::None;
  SaveString saveDataVersion = std::string(kSaveDataVersion105);

  static constexpr auto Fields() {
    using T = UserData;
    return std::make_tuple(Field("userID", &T::userID), Field("userName", &T::userName),
                           Field("uuid", &T::uuid), Field("reviewComplete", &T::reviewComplete),
                           Field("tutorialState", &T::tutorialState),
                           Field("saveDataVersion", &T::saveDataVersion));
  }
  bool operator==(const UserData&) const = default;
};

// The summoner's five upgrade levels; only a loaded file holds other values than 0.
struct SummonerData {
  int levelBattleCardHold = 0;
  int levelTsukaimaLvCap = 0;
  int levelShieldCoolTimeCut = 0;
  int levelMagicCoolTimeCut = 0;
  int levelArrowUsablleTime = 0;

  static constexpr auto Fields() {
    using T = SummonerData;
    return std::make_tuple(Field("levelBattleCardHold", &T::levelBattleCardHold),
                           Field("levelTsukaimaLvCap", &T::levelTsukaimaLvCap),
                           Field("levelShieldCoolTimeCut", &T::levelShieldCoolTimeCut),
                           Field("levelMagicCoolTimeCut", &T::levelMagicCoolTimeCut),
                           Field("levelArrowUsablleTime", &T::levelArrowUsablleTime));
  }
  bool operator==(const SummonerData&) const = default;
};

// Saved and loaded with the others; nothing else reads or writes it.
struct OptionData {
  LanguageType language = LanguageType::Japanese;
  float bgm_volume = 0;
  float se_volume = 0;
  float voice_volume = 0;

  static constexpr auto Fields() {
    using T = OptionData;
    return std::make_tuple(Field("language", &T::language), Field("bgm_volume", &T::bgm_volume),
                           Field("se_volume", &T::se_volume), Field("voice_volume", &T::voice_volume));
  }
  bool operator==(const OptionData&) const = default;
};

// One stack of the inventory. It stays in the list once made, also at amount 0.
struct ItemCoreData {
  int mst_id = 0;
  int amount = 0;

  // Raises the amount; above the item's MstItem.maxamount the amount stops at
  // the maximum and the part cut off is returned (else 0). An item without a
  // master row has no maximum: the amount is stored uncapped, with a warning.
  int Add(engine::World& world, int addAmount);
  // All or nothing: held below subAmount returns held minus subAmount (negative)
  // and changes nothing; otherwise subtracts and returns 0.
  int Sub(int subAmount);

  static constexpr auto Fields() {
    return std::make_tuple(Field("mst_id", &ItemCoreData::mst_id), Field("amount", &ItemCoreData::amount));
  }
  bool operator==(const ItemCoreData&) const = default;
};

// The inventory: at most one entry per item id.
struct ItemData {
  SaveList<ItemCoreData> items_data = std::vector<ItemCoreData>{};

  // The entry of the item, or null (also when the list is absent).
  ItemCoreData* SearchItem(int id);
  const ItemCoreData* SearchItem(int id) const;
  // Finds the entry or appends one at amount 0, then adds to it (ItemCoreData::Add).
  int AddItem(engine::World& world, int id, int addAmount);
  // No entry: returns subAmount and changes nothing; otherwise ItemCoreData::Sub.
  int SubItem(int id, int subAmount);

  static constexpr auto Fields() { return std::make_tuple(Field("items_data", &ItemData::items_data)); }
  bool operator==(const ItemData&) const = default;
};

// One area's best results.
struct QuestAreaData {
  int play_count = 0;  // battles finished in the area, won or lost
  int win_count = 0;   // battles won in the area
  int area_id = 0;
  int clear_state = 0;  // 0 never finished, 1 lost only, 2 won, 3 to 5 won with 1 to 3 rank goals; only rises
  int jewel_max = 0;    // most jewels in one battle; only rises
  int exp_max = 0;      // most experience orbs in one battle; only rises

  // Each stores v only when it is greater than the stored value.
  void SetHighClearState(int v) {
    if (v > clear_state) clear_state = v;
  }
  void SetHighJewelMax(int v) {
    if (v > jewel_max) jewel_max = v;
  }
  void SetHighExpMax(int v) {
    if (v > exp_max) exp_max = v;
  }
  // The three raises above with the other entry's values.
  void SetHighResult(const QuestAreaData& other);
  // Copies play_count and win_count.
  void SetPlayCount(const QuestAreaData& other);

  static constexpr auto Fields() {
    using T = QuestAreaData;
    return std::make_tuple(Field("play_count", &T::play_count), Field("win_count", &T::win_count),
                           Field("area_id", &T::area_id), Field("clear_state", &T::clear_state),
                           Field("jewel_max", &T::jewel_max), Field("exp_max", &T::exp_max));
  }
  bool operator==(const QuestAreaData&) const = default;
};

struct QuestWorldData {
  int world_id = 0;
  bool is_open = false;  // opened with its key (matters only for worlds with a key)
  SaveList<QuestAreaData> areas_data = std::vector<QuestAreaData>{};

  QuestAreaData* SearchArea(int id);
  const QuestAreaData* SearchArea(int id) const;
  // Appends the entry unless one with its area id is present (then the given one is dropped).
  void AddAreaData(const QuestAreaData& entry);

  static constexpr auto Fields() {
    using T = QuestWorldData;
    return std::make_tuple(Field("world_id", &T::world_id), Field("is_open", &T::is_open),
                           Field("areas_data", &T::areas_data));
  }
  bool operator==(const QuestWorldData&) const = default;
};

struct QuestCoreData {
  int quest_id = 0;
  SaveList<QuestWorldData> worlds_data = std::vector<QuestWorldData>{};

  QuestWorldData* SearchWorld(int id);
  const QuestWorldData* SearchWorld(int id) const;
  // Appends the entry unless one with its world id is present.
  void AddWorldData(const QuestWorldData& entry);

  static constexpr auto Fields() {
    return std::make_tuple(Field("quest_id", &QuestCoreData::quest_id),
                           Field("worlds_data", &QuestCoreData::worlds_data));
  }
  bool operator==(const QuestCoreData&) const = default;
};

// The progress tree: quests hold worlds, worlds hold areas, each keyed by id,
// every area under the world of its MstArea.worldId and that world under the
// quest of its MstWorld.questId.
struct QuestData {
  SaveList<QuestCoreData> quests_data = std::vector<QuestCoreData>{};

  QuestCoreData* SearchQuest(int id);
  const QuestCoreData* SearchQuest(int id) const;
  // Over all quests, in order.
  QuestWorldData* SearchWorld(int id);
  const QuestWorldData* SearchWorld(int id) const;
  // Over all quests and worlds, in order.
  QuestAreaData* SearchArea(int id);
  const QuestAreaData* SearchArea(int id) const;
  // Appends the entry unless one with its quest id is present.
  void AddQuestData(const QuestCoreData& entry);
  // Files the world entry under its quest (found or made). A world or quest
  // without a master row is logged and the entry dropped.
  void AddQuestWorldData(engine::World& world, const QuestWorldData& worldEntry);
  // Merges one area's result into the tree: the entry of the area (found or
  // made, with its world and quest) takes the result's counts and raises its
  // clear state and maxima to the result's. Merging the stored entry itself
  // changes nothing. An area, world or quest without a master row is logged
  // and the result dropped.
  void AddQuestAreaData(engine::World& world, const QuestAreaData& result);

  static constexpr auto Fields() { return std::make_tuple(Field("quests_data", &QuestData::quests_data)); }
  bool operator==(const QuestData&) const = default;
};

// One owned familiar.
struct UserTsukaima {
  int mst_id = 0;
  int level = 0;       // total level, the sum of the three below, written by every level-up
  float friendly = 0;  // friendship, at most 1000
  int level_attack = 0;
  int level_vital = 0;
  int level_defense = 0;

  int GetTotalLevel() const { return level_attack + level_vital + level_defense; }

  static constexpr auto Fields() {
    using T = UserTsukaima;
    return std::make_tuple(Field("mst_id", &T::mst_id), Field("level", &T::level),
                           Field("friendly", &T::friendly), Field("level_attack", &T::level_attack),
                           Field("level_vital", &T::level_vital), Field("level_defense", &T::level_defense));
  }
  bool operator==(const UserTsukaima&) const = default;
};

// The owned familiars, at most one per familiar id, in the order gained.
struct TsukaimaData {
  SaveList<UserTsukaima> userTsukaimas = std::vector<UserTsukaima>{};

  const UserTsukaima* SearchTsukaima(int id) const;
  // Gives the player a familiar. Nothing happens when it is owned already,
  // has no MstTsukaima row, or its default_magic has no MstTsukaimaMagic row.
  // Otherwise one of the magic's item is added to the World's inventory, a
  // loadout for it is added (its familiar and magic set, battle-item slots
  // empty) and made current, and the familiar is appended at every level and
  // friendship 0. Acts on the World's save (GlobalData), of which this record
  // is a part. Nothing is saved.
  void AddTsukaima(engine::World& world, int id);

  static constexpr auto Fields() {
    return std::make_tuple(Field("userTsukaimas", &TsukaimaData::userTsukaimas));
  }
  bool operator==(const TsukaimaData&) const = default;
};

// One familiar's loadout; the start values are the start loadout.
struct PlayerEquipment {
  int m_TsukaimaMstId = 100;   // the familiar (the key of the set)
  int m_MagicMstId = 10011;    // an MstTsukaimaMagic id
  int m_SwordMstId = 1001;     // an MstBasicMagic id
  int m_ArrowMstId = 2001;     // an MstBasicMagic id
  int m_ShieldMstId = 3001;    // an MstBasicMagic id
  int m_BattleItemMstId1 = 0;  // item ids; 0 an empty slot
  int m_BattleItemMstId2 = 4001;
  int m_BattleItemMstId3 = 4002;

  static constexpr auto Fields() {
    using T = PlayerEquipment;
    return std::make_tuple(Field("m_TsukaimaMstId", &T::m_TsukaimaMstId),
                           Field("m_MagicMstId", &T::m_MagicMstId), Field("m_SwordMstId", &T::m_SwordMstId),
                           Field("m_ArrowMstId", &T::m_ArrowMstId), Field("m_ShieldMstId", &T::m_ShieldMstId),
                           Field("m_BattleItemMstId1", &T::m_BattleItemMstId1),
                           Field("m_BattleItemMstId2", &T::m_BattleItemMstId2),
                           Field("m_BattleItemMstId3", &T::m_BattleItemMstId3));
  }
  bool operator==(const PlayerEquipment&) const = default;
};

// One loadout per owned familiar in the order gained (the equipment screen's
// page is the index), and the familiar taken into battle.
struct PlayerEquipmentList {
  SaveList<PlayerEquipment> dataList = std::vector<PlayerEquipment>{};
  int currentTsukaima = 0;

  const PlayerEquipment* SearchPlayerEquipment(int tsukaimaId) const;
  // Appends the set unless one for the same familiar is present (then the
  // given set is dropped and the present one stays as it is).
  void AddPlayerEquipment(const PlayerEquipment& set);

  static constexpr auto Fields() {
    return std::make_tuple(Field("dataList", &PlayerEquipmentList::dataList),
                           Field("currentTsukaima", &PlayerEquipmentList::currentTsukaima));
  }
  bool operator==(const PlayerEquipmentList&) const = default;
};

struct ShopData {
  SaveList<int> playTalkGroupList = std::vector<int>{};             // shop talk groups already played
  SaveIntMap purchasedProducts = engine::InsertionMap<int, int>{};  // line-up id to the count bought
  SaveList<int> lookedProducts = std::vector<int>{};                // line-ups looked at

  // Each appends the id unless it is present.
  void AddPlayTalkGroup(int groupId);
  void AddLookedProduct(int lineupId);
  // A new line-up gets the count; a known one gets its count plus count,
  // stored only when that is greater (a count never falls).
  void AddPurchasedProducts(int lineupId, int count);

  static constexpr auto Fields() {
    using T = ShopData;
    return std::make_tuple(Field("playTalkGroupList", &T::playTalkGroupList),
                           Field("purchasedProducts", &T::purchasedProducts),
                           Field("lookedProducts", &T::lookedProducts));
  }
  bool operator==(const ShopData&) const = default;
};

// The player's settings.
struct ConfigData {
  LanguageType language = LanguageType::Japanese;
  float volumeSE = 1.0f;
  float volumeBGM = 1.0f;

  static constexpr auto Fields() {
    using T = ConfigData;
    return std::make_tuple(Field("language", &T::language), Field("volumeSE", &T::volumeSE),
                           Field("volumeBGM", &T::volumeBGM));
  }
  bool operator==(const ConfigData&) const = default;
};

struct BattleData {
  SaveIntMap enemyDefeatCountList = engine::InsertionMap<int, int>{};  // enemy id to defeats over all battles
  SaveIntMap enemyDeadCountList = engine::InsertionMap<int, int>{};  // enemy id to familiar deaths it caused

  // Adds one battle's kill counts, (enemy id, kills) pairs in their order; a
  // missing (null) or empty map changes nothing.
  template <class Counts>
  void AddDefeatEnemy(const Counts* counts) {
    if (counts == nullptr) return;
    for (const auto& [enemy_id, kills] : *counts) AddDefeatEnemyCount(enemy_id, kills);
  }
  void AddDefeatEnemyCount(int enemyId, int kills);
  // One more familiar death by this enemy.
  void AddDeadEnemy(int enemyId);

  static constexpr auto Fields() {
    return std::make_tuple(Field("enemyDefeatCountList", &BattleData::enemyDefeatCountList),
                           Field("enemyDeadCountList", &BattleData::enemyDeadCountList));
  }
  bool operator==(const BattleData&) const = default;
};

struct EventTalkData {
  SaveList<int> playedEventList = std::vector<int>{};  // story talk groups already played

  // Appends the id unless it is present.
  void AddPlayedEvent(int groupId);

  static constexpr auto Fields() {
    return std::make_tuple(Field("playedEventList", &EventTalkData::playedEventList));
  }
  bool operator==(const EventTalkData&) const = default;
};

// The special-enemy lottery.
struct SpEnemyLotData {
  bool isOpenSPEnemy = false;  // a special enemy waits
  int enemyID = 0;             // the waiting enemy
  int areaID = 0;              // the area where it waits
  int lotValue = 0;            // the accumulated lottery value

  static constexpr auto Fields() {
    using T = SpEnemyLotData;
    return std::make_tuple(Field("isOpenSPEnemy", &T::isOpenSPEnemy), Field("enemyID", &T::enemyID),
                           Field("areaID", &T::areaID), Field("lotValue", &T::lotValue));
  }
  bool operator==(const SpEnemyLotData&) const = default;
};

}  // namespace game
