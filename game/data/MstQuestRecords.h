#pragma once
#include <string>
#include <string_view>
#include <tuple>

#include "engine/reflect/Fields.h"
#include "game/data/MstTypes.h"

// Master records of quests, worlds, areas, items, rewards, the shop, sounds,
// messages and the talk scripts of story and battle. Every member keeps its
// stored key name; fields are in stored order.
namespace game {

using engine::Field;

// A quest: the top level of the map.
struct MstQuest {
  static constexpr std::string_view kTable = "MstQuest";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  std::string name;
  QuestType questType = QuestType::None;
  QuestWindowBannerType windowBannerType = QuestWindowBannerType::None;  // carried in the data only
  int requireQuest = 0;  // quest cleared before this one can be chosen; 0 none
  std::string start;     // carried in the data only
  std::string end;       // carried in the data only
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(Field("id", &MstQuest::id), Field("mst_id", &MstQuest::mst_id),
                           Field("name", &MstQuest::name), Field("questType", &MstQuest::questType),
                           Field("windowBannerType", &MstQuest::windowBannerType),
                           Field("requireQuest", &MstQuest::requireQuest), Field("start", &MstQuest::start),
                           Field("end", &MstQuest::end));
  }
};

// A world of a quest.
struct MstWorld {
  static constexpr std::string_view kTable = "MstWorld";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  std::string name;
  int questId = 0;
  int requireWorld1 = 0;  // carried in the data only
  int requireWorld2 = 0;  // carried in the data only
  int keyId = 0;          // item that opens the world; 0: open from the start
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(
        Field("id", &MstWorld::id), Field("mst_id", &MstWorld::mst_id), Field("name", &MstWorld::name),
        Field("questId", &MstWorld::questId), Field("requireWorld1", &MstWorld::requireWorld1),
        Field("requireWorld2", &MstWorld::requireWorld2), Field("keyId", &MstWorld::keyId));
  }
};

// One area: one battle.
struct MstArea {
  static constexpr std::string_view kTable = "MstArea";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  std::string name;
  int lotupWin = 0;
  int lotupLose = 0;
  bool spEnemy = false;
  int areaIcon = 0;
  int limitTime = 0;  // seconds
  BattleDefenseType rankBattle = BattleDefenseType::None;
  int rankDamage = 0;
  int rankTime = 0;  // seconds of control
  TutorialType tutorial = TutorialType::None;
  int levelCap = 0;
  WeatherType weather = WeatherType::None;
  int worldId = 0;
  int require_area = 0;
  int bgm = 0;
  int exp_percent = 0;
  int jewel_percent = 0;
  int addLevel = 0;
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(
        Field("id", &MstArea::id), Field("mst_id", &MstArea::mst_id), Field("name", &MstArea::name),
        Field("lotupWin", &MstArea::lotupWin), Field("lotupLose", &MstArea::lotupLose),
        Field("spEnemy", &MstArea::spEnemy), Field("areaIcon", &MstArea::areaIcon),
        Field("limitTime", &MstArea::limitTime), Field("rankBattle", &MstArea::rankBattle),
        Field("rankDamage", &MstArea::rankDamage), Field("rankTime", &MstArea::rankTime),
        Field("tutorial", &MstArea::tutorial), Field("levelCap", &MstArea::levelCap),
        Field("weather", &MstArea::weather), Field("worldId", &MstArea::worldId),
        Field("require_area", &MstArea::require_area), Field("bgm", &MstArea::bgm),
        Field("exp_percent", &MstArea::exp_percent), Field("jewel_percent", &MstArea::jewel_percent),
        Field("addLevel", &MstArea::addLevel));
  }
};

// Every item of the inventory.
struct MstItem {
  static constexpr std::string_view kTable = "MstItem";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  std::string name;
  ItemType type = ItemType::None;
  int maxamount = 0;
  int rarity = 0;
  std::string effecttext;
  std::string flavortext;
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(Field("id", &MstItem::id), Field("mst_id", &MstItem::mst_id),
                           Field("name", &MstItem::name), Field("type", &MstItem::type),
                           Field("maxamount", &MstItem::maxamount), Field("rarity", &MstItem::rarity),
                           Field("effecttext", &MstItem::effecttext),
                           Field("flavortext", &MstItem::flavortext));
  }
};

// One row of a reward group; every row of the group is granted.
struct MstReward {
  static constexpr std::string_view kTable = "MstReward";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  int group_id = 0;
  int item_id = 0;
  int amount = 0;
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(Field("id", &MstReward::id), Field("mst_id", &MstReward::mst_id),
                           Field("group_id", &MstReward::group_id), Field("item_id", &MstReward::item_id),
                           Field("amount", &MstReward::amount));
  }
};

// A row of the rewarded-advert lottery, for a band of total familiar levels.
struct MstAdsReward {
  static constexpr std::string_view kTable = "MstAdsReward";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  int level_min = 0;
  int level_max = 0;
  int rate = 0;  // weight among the rows that take part
  int item_id = 0;
  int amount = 0;
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(Field("id", &MstAdsReward::id), Field("mst_id", &MstAdsReward::mst_id),
                           Field("level_min", &MstAdsReward::level_min),
                           Field("level_max", &MstAdsReward::level_max), Field("rate", &MstAdsReward::rate),
                           Field("item_id", &MstAdsReward::item_id), Field("amount", &MstAdsReward::amount));
  }
};

// A sound by id, played by every sound call of the game.
struct MstSound {
  static constexpr std::string_view kTable = "MstSound";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  std::string filename;  // clip name: built-in "Sounds/" first, else the sound bundle
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(Field("id", &MstSound::id), Field("mst_id", &MstSound::mst_id),
                           Field("filename", &MstSound::filename));
  }
};

// A text shown to the player, one column per language.
struct MstCommonMessage {
  static constexpr std::string_view kTable = "MstCommonMessage";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  std::string message;  // Japanese (0)
  std::string message_en;
  std::string message_chi_symp;
  std::string message_chi_trad;
  std::string message_kor;
  std::string message_portug;
  std::string message_fra;
  std::string message_ita;
  std::string message_spa;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstCommonMessage;
    return std::make_tuple(
        Field("id", &T::id), Field("mst_id", &T::mst_id), Field("message", &T::message),
        Field("message_en", &T::message_en), Field("message_chi_symp", &T::message_chi_symp),
        Field("message_chi_trad", &T::message_chi_trad), Field("message_kor", &T::message_kor),
        Field("message_portug", &T::message_portug), Field("message_fra", &T::message_fra),
        Field("message_ita", &T::message_ita), Field("message_spa", &T::message_spa));
  }
};

// A product of the shop.
struct MstShopLineup {
  static constexpr std::string_view kTable = "MstShopLineup";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  ShopCategory category = ShopCategory::None;
  ShopTab tab = ShopTab::None;
  int payment_item_id = 0;  // 0: nothing to pay
  int item_id = 0;          // the item sold, or a pack id of MstShopItemPack
  int price = 0;            // per piece; 0 free
  ShopSellCondition condition = ShopSellCondition::None;
  int conditionValue = 0;
  int stock = 0;  // pieces over the whole game; 0 unlimited
  int limit = 0;  // most pieces per purchase
  PlatformType platform = PlatformType::None;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstShopLineup;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("category", &T::category),
                           Field("tab", &T::tab), Field("payment_item_id", &T::payment_item_id),
                           Field("item_id", &T::item_id), Field("price", &T::price),
                           Field("condition", &T::condition), Field("conditionValue", &T::conditionValue),
                           Field("stock", &T::stock), Field("limit", &T::limit),
                           Field("platform", &T::platform));
  }
};

// One item of a pack product.
struct MstShopItemPack {
  static constexpr std::string_view kTable = "MstShopItemPack";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  int pack_id = 0;  // the item_id of the pack product
  int item_id = 0;
  int amount = 0;  // pieces per pack bought
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(Field("id", &MstShopItemPack::id), Field("mst_id", &MstShopItemPack::mst_id),
                           Field("pack_id", &MstShopItemPack::pack_id),
                           Field("item_id", &MstShopItemPack::item_id),
                           Field("amount", &MstShopItemPack::amount));
  }
};

// A talk group of the shopkeeper.
struct MstShopTalkGroup {
  static constexpr std::string_view kTable = "MstShopTalkGroup";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  int priority = 0;
  ShopTalkTiming playTiming = ShopTalkTiming::None;
  ShopTalkLotType lotcondition = ShopTalkLotType::None;
  int lotparam = 0;
  bool onceonly = false;
  bool force = false;  // the shop's other buttons are disabled while it plays
  int month = 0;
  int day = 0;
  int time_start = 0;
  int time_end = 0;
  int reward_group_id = 0;  // MstReward group granted after it played; 0 none
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstShopTalkGroup;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("priority", &T::priority),
                           Field("playTiming", &T::playTiming), Field("lotcondition", &T::lotcondition),
                           Field("lotparam", &T::lotparam), Field("onceonly", &T::onceonly),
                           Field("force", &T::force), Field("month", &T::month), Field("day", &T::day),
                           Field("time_start", &T::time_start), Field("time_end", &T::time_end),
                           Field("reward_group_id", &T::reward_group_id));
  }
};

// A page of a shopkeeper talk group; a group's pages are its rows in table order.
struct MstShopTalk {
  static constexpr std::string_view kTable = "MstShopTalk";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  int group_id = 0;
  ShopFacialType facial = ShopFacialType::None;
  std::string message;
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(Field("id", &MstShopTalk::id), Field("mst_id", &MstShopTalk::mst_id),
                           Field("group_id", &MstShopTalk::group_id), Field("facial", &MstShopTalk::facial),
                           Field("message", &MstShopTalk::message));
  }
};

// A story talk group: where it plays, when, and what it grants.
struct MstEventTalkGroup {
  static constexpr std::string_view kTable = "MstEventTalkGroup";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  int priority = 0;  // the lowest value plays
  EventTalkPlace playTiming = EventTalkPlace::None;
  EventTalkCondition fireCondition = EventTalkCondition::None;
  int conditionParam = 0;
  EventTalkCondition fireCondition2 = EventTalkCondition::None;
  int conditionParam2 = 0;
  EventTalkMultiCondition multiCondition = EventTalkMultiCondition::None;
  bool onceonly = false;
  int reward_group_id = 0;  // MstReward group granted after the talk; 0 none
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstEventTalkGroup;
    return std::make_tuple(
        Field("id", &T::id), Field("mst_id", &T::mst_id), Field("priority", &T::priority),
        Field("playTiming", &T::playTiming), Field("fireCondition", &T::fireCondition),
        Field("conditionParam", &T::conditionParam), Field("fireCondition2", &T::fireCondition2),
        Field("conditionParam2", &T::conditionParam2), Field("multiCondition", &T::multiCondition),
        Field("onceonly", &T::onceonly), Field("reward_group_id", &T::reward_group_id));
  }
};

// One command of a story talk group, played in table order.
struct MstEventTalk {
  static constexpr std::string_view kTable = "MstEventTalk";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  int group_id = 0;
  EventTalkCommand command = EventTalkCommand::None;
  int param1 = 0;
  int param2 = 0;
  int param3 = 0;
  int param4 = 0;
  std::string text;    // spoken text of Talk, template name of the display commands
  int finishWait = 0;  // 1: a timed command runs beside the next rows
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstEventTalk;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("group_id", &T::group_id),
                           Field("command", &T::command), Field("param1", &T::param1),
                           Field("param2", &T::param2), Field("param3", &T::param3),
                           Field("param4", &T::param4), Field("text", &T::text),
                           Field("finishWait", &T::finishWait));
  }
};

// A battle talk group; the first group whose timing, familiar and enemy match plays.
struct MstBattleTalkGroup {
  static constexpr std::string_view kTable = "MstBattleTalkGroup";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  BattleTalkTiming playTiming = BattleTalkTiming::None;
  int timingCustomParam = 0;
  int referID = 0;  // when not 0, the lines of that group play instead
  int enemyID = 0;
  int tsukaimaID = 0;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstBattleTalkGroup;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id),
                           Field("playTiming", &T::playTiming),
                           Field("timingCustomParam", &T::timingCustomParam), Field("referID", &T::referID),
                           Field("enemyID", &T::enemyID), Field("tsukaimaID", &T::tsukaimaID));
  }
};

// One command of a battle talk group, played in table order.
struct MstBattleTalk {
  static constexpr std::string_view kTable = "MstBattleTalk";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int group_id = 0;
  EventTalkCommand command = EventTalkCommand::None;
  int param1 = 0;
  int param2 = 0;
  int param3 = 0;
  int param4 = 0;
  std::string text;
  int finishWait = 0;
  int Key() const { return id; }
  static auto Fields() {
    using T = MstBattleTalk;
    return std::make_tuple(
        Field("id", &T::id), Field("group_id", &T::group_id), Field("command", &T::command),
        Field("param1", &T::param1), Field("param2", &T::param2), Field("param3", &T::param3),
        Field("param4", &T::param4), Field("text", &T::text), Field("finishWait", &T::finishWait));
  }
};

// The familiar's line at battle start; areaID 0 is meant for any area.
struct MstBattleTsukaimaTalk {
  static constexpr std::string_view kTable = "MstBattleTsukaimaTalk";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  int tsukaimaID = 0;
  int areaID = 0;
  std::string talk;
  int Key() const { return mst_id; }
  static auto Fields() {
    return std::make_tuple(
        Field("id", &MstBattleTsukaimaTalk::id), Field("mst_id", &MstBattleTsukaimaTalk::mst_id),
        Field("tsukaimaID", &MstBattleTsukaimaTalk::tsukaimaID),
        Field("areaID", &MstBattleTsukaimaTalk::areaID), Field("talk", &MstBattleTsukaimaTalk::talk));
  }
};

}  // namespace game
