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
    return std::make_tuple(Field("id", &MstArea::id), Field("mst_id", &MstArea::mst_id), Field("name", &MstArea::name),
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
    return std::make_tuple(Field("id", &MstItem::id), Field("mst_id", &MstItem::mst_id), Field("name", &MstItem::name),
                           Field("type", &MstItem::type), Field("maxamount", &MstItem::maxamount),
                           Field("rarity", &MstItem::rarity), Field("effecttext", &MstItem::effecttext),
                           Field("flavortext", &MstItem::flavortext));
  }
};

}  // namespace game
