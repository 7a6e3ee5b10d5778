#pragma once
#include <string>
#include <string_view>
#include <tuple>

#include "engine/reflect/Fields.h"
#include "game/data/MstTypes.h"

// Master records of the player's side: familiars and their stat curves, the
// costs of a level step, the summoner's level parameters, the sword, arrow
// and shield magics, the familiars' magics and skills, and the home lines.
// Every member keeps its stored key name; fields are in stored order.
namespace game {

// One familiar.
struct MstTsukaima {
  static constexpr std::string_view kTable = "MstTsukaima";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;  // also names the familiar's display objects (six digits)
  std::string secondname;
  std::string name;
  int hprank = 0;            // MstTsukaimaHP.id
  int gprank = 0;            // MstTsukaimaSHP.id
  int patkrank = 0;          // MstAtkTable.id
  int matkrank = 0;          // MstAtkTable.id
  int pdefrank = 0;          // MstDefTable.id, looked up as a real number
  int mdefrank = 0;          // MstDefTable.id, looked up as a real number
  int exprank = 0;           // MstLvupExp.id
  int default_magic = 0;     // MstTsukaimaMagic.mst_id brought when the familiar joins
  int material_normal1 = 0;  // item ids of the four level-up materials
  int material_normal2 = 0;
  int material_type1 = 0;
  int material_type2 = 0;
  int magicID = 0;  // carried in the data only
  int skillID = 0;  // carried in the data only
  ElementType type1 = ElementType::None;
  ElementType type2 = ElementType::None;
  SpeciesType species1 = SpeciesType::None;
  SpeciesType species2 = SpeciesType::None;
  float poisonTolerance = 0;    // larger: more likely poisoned, more poison damage
  float paralyzeTolerance = 0;  // larger: more likely paralysed, for longer
  float find_rate = 0;          // factor on an enemy's chance to notice this familiar
  int original_item_id = 0;     // the item that makes this familiar join
  float friendup_win = 0;
  float friendup_lose = 0;
  std::string description;
  std::string flavortext;

  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstTsukaima;
    using engine::Field;
    return std::make_tuple(
        Field("id", &T::id), Field("mst_id", &T::mst_id), Field("secondname", &T::secondname),
        Field("name", &T::name), Field("hprank", &T::hprank), Field("gprank", &T::gprank),
        Field("patkrank", &T::patkrank), Field("matkrank", &T::matkrank), Field("pdefrank", &T::pdefrank),
        Field("mdefrank", &T::mdefrank), Field("exprank", &T::exprank),
        Field("default_magic", &T::default_magic), Field("material_normal1", &T::material_normal1),
        Field("material_normal2", &T::material_normal2), Field("material_type1", &T::material_type1),
        Field("material_type2", &T::material_type2), Field("magicID", &T::magicID),
        Field("skillID", &T::skillID), Field("type1", &T::type1), Field("type2", &T::type2),
        Field("species1", &T::species1), Field("species2", &T::species2),
        Field("poisonTolerance", &T::poisonTolerance), Field("paralyzeTolerance", &T::paralyzeTolerance),
        Field("find_rate", &T::find_rate), Field("original_item_id", &T::original_item_id),
        Field("friendup_win", &T::friendup_win), Field("friendup_lose", &T::friendup_lose),
        Field("description", &T::description), Field("flavortext", &T::flavortext));
  }
};

// A curve row with integer ends: the value at level 0 and at level 100. The
// four curve tables share this shape and differ only in name.
struct MstIntCurveRow {
  int id = 0;   // the familiar's rank field points here
  int min = 0;  // value at level 0
  int max = 0;  // value at level 100
  int Key() const { return id; }
  static auto Fields() {
    using T = MstIntCurveRow;
    return std::make_tuple(engine::Field("id", &T::id), engine::Field("min", &T::min),
                           engine::Field("max", &T::max));
  }
};

// Experience orbs (item 1004) that one level step from level L costs.
struct MstLvupExp : MstIntCurveRow {
  static constexpr std::string_view kTable = "MstLvupExp";
  static constexpr bool kLogsRepeatedKey = false;
};

// Maximum hit points by vital level.
struct MstTsukaimaHP : MstIntCurveRow {
  static constexpr std::string_view kTable = "MstTsukaimaHP";
  static constexpr bool kLogsRepeatedKey = false;
};

// Maximum skill (shield) points by defence level.
struct MstTsukaimaSHP : MstIntCurveRow {
  static constexpr std::string_view kTable = "MstTsukaimaSHP";
  static constexpr bool kLogsRepeatedKey = false;
};

// Physical or magic attack by attack level.
struct MstAtkTable : MstIntCurveRow {
  static constexpr std::string_view kTable = "MstAtkTable";
  static constexpr bool kLogsRepeatedKey = false;
};

// Defence curve rows; the only table keyed by a real number. A familiar's
// integer rank finds the row whose id has that exact value (3 finds 3.0).
struct MstDefTable {
  static constexpr std::string_view kTable = "MstDefTable";
  static constexpr bool kLogsRepeatedKey = false;
  float id = 0;
  float min = 0;
  float max = 0;
  float Key() const { return id; }
  static auto Fields() {
    using T = MstDefTable;
    return std::make_tuple(engine::Field("id", &T::id), engine::Field("min", &T::min),
                           engine::Field("max", &T::max));
  }
};

// The summoner's parameters, one row per kind and level.
struct MstLvupSummoner {
  static constexpr std::string_view kTable = "MstLvupSummoner";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  SummonerLvType type = SummonerLvType::None;
  int lv = 0;
  int param = 0;
  int exp = 0;  // this and the four cost fields are carried in the data only
  int material1 = 0;
  int amount1 = 0;
  int material2 = 0;
  int amount2 = 0;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstLvupSummoner;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("type", &T::type),
                           Field("lv", &T::lv), Field("param", &T::param), Field("exp", &T::exp),
                           Field("material1", &T::material1), Field("amount1", &T::amount1),
                           Field("material2", &T::material2), Field("amount2", &T::amount2));
  }
};

// The material cost of the level step that starts at level `id`. A row whose
// id is 0 or whose amount is 0 or less costs no material.
struct MstLvupMaterial {
  static constexpr std::string_view kTable = "MstLvupMaterial";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  LvupMaterialType material = LvupMaterialType::None;
  int amount = 0;
  int Key() const { return id; }
  static auto Fields() {
    using T = MstLvupMaterial;
    return std::make_tuple(engine::Field("id", &T::id), engine::Field("material", &T::material),
                           engine::Field("amount", &T::amount));
  }
};

// A sword, arrow or shield magic of the loadout.
struct MstBasicMagic {
  static constexpr std::string_view kTable = "MstBasicMagic";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  BasicMagicType magic_type = BasicMagicType::None;
  int item_id = 0;                       // owning this item makes the magic selectable
  int attack_id = 0;                     // MstAttack of the slash, arrow or shield
  ElementType type = ElementType::None;  // carried in the data; the attack row gives the element
  int add_charge = 0;                    // sword: arrow charge added per slash hit
  int charge_max = 0;  // arrow: charge per arrow level; shield: recovery after a break, seconds
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstBasicMagic;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id),
                           Field("magic_type", &T::magic_type), Field("item_id", &T::item_id),
                           Field("attack_id", &T::attack_id), Field("type", &T::type),
                           Field("add_charge", &T::add_charge), Field("charge_max", &T::charge_max));
  }
};

// A familiar's magic or skill. An attack id of 0 is no attack.
struct MstTsukaimaMagic {
  static constexpr std::string_view kTable = "MstTsukaimaMagic";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;  // also names the magic's skill backdrop (six digits)
  int item_mst_id = 0;
  int tsukaima_mst_id = 0;
  SkillCategory category = SkillCategory::None;
  DirectionType direction_type = DirectionType::None;
  int attack_id1 = 0;
  int attack_num1 = 0;
  int attack_id2 = 0;
  int attack_num2 = 0;
  int attack_id3 = 0;
  int attack_num3 = 0;
  int attack_id4 = 0;
  int attack_num4 = 0;
  float cool_time = 0;  // seconds
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstTsukaimaMagic;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id),
                           Field("item_mst_id", &T::item_mst_id),
                           Field("tsukaima_mst_id", &T::tsukaima_mst_id), Field("category", &T::category),
                           Field("direction_type", &T::direction_type), Field("attack_id1", &T::attack_id1),
                           Field("attack_num1", &T::attack_num1), Field("attack_id2", &T::attack_id2),
                           Field("attack_num2", &T::attack_num2), Field("attack_id3", &T::attack_id3),
                           Field("attack_num3", &T::attack_num3), Field("attack_id4", &T::attack_id4),
                           Field("attack_num4", &T::attack_num4), Field("cool_time", &T::cool_time));
  }
};

// Timing of a familiar skill, keyed by the battle item that starts it. The
// whole skill lasts (move + wait before + attack + wait after) × attack_num1 steps.
struct MstTsukaimaSkillParam {
  static constexpr std::string_view kTable = "MstTsukaimaSkillParam";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;  // MstBattleItem.mst_id
  std::string name;
  int move_frame = 0;
  int wait_before_attack = 0;
  int attack_frame = 0;
  int wait_after_attack = 0;
  int attack_num1 = 0;  // cycles
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstTsukaimaSkillParam;
    using engine::Field;
    return std::make_tuple(
        Field("id", &T::id), Field("mst_id", &T::mst_id), Field("name", &T::name),
        Field("move_frame", &T::move_frame), Field("wait_before_attack", &T::wait_before_attack),
        Field("attack_frame", &T::attack_frame), Field("wait_after_attack", &T::wait_after_attack),
        Field("attack_num1", &T::attack_num1));
  }
};

// One bullet kind of a skill's attack phase.
struct MstTsukaimaSkillBullet {
  static constexpr std::string_view kTable = "MstTsukaimaSkillBullet";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  int group_id = 0;  // MstTsukaimaSkillParam.mst_id
  std::string name;
  int bullet_mst_id = 0;  // MstAttack
  int bullet_frame = 0;   // steps between two bullets
  int bullet_amount = 0;  // bullets per attack phase
  int sound_id = 0;       // MstSound played with each bullet
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstTsukaimaSkillBullet;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("group_id", &T::group_id),
                           Field("name", &T::name), Field("bullet_mst_id", &T::bullet_mst_id),
                           Field("bullet_frame", &T::bullet_frame), Field("bullet_amount", &T::bullet_amount),
                           Field("sound_id", &T::sound_id));
  }
};

// A line of the home familiar.
struct MstTsukaimaTalk {
  static constexpr std::string_view kTable = "MstTsukaimaTalk";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  int tsukaima_mst_id = 0;
  int priority = 0;
  TsukaimaTalkLotType lotcondition = TsukaimaTalkLotType::None;
  int lotparam = 0;
  bool anytime = false;
  int month = 0;       // 1 to 12; 0 any
  int day = 0;         // 0 any
  int time_start = 0;  // hour 0 to 23; with time_end both 0: any time
  int time_end = 0;    // hours from time_start
  std::string message;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstTsukaimaTalk;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id),
                           Field("tsukaima_mst_id", &T::tsukaima_mst_id), Field("priority", &T::priority),
                           Field("lotcondition", &T::lotcondition), Field("lotparam", &T::lotparam),
                           Field("anytime", &T::anytime), Field("month", &T::month), Field("day", &T::day),
                           Field("time_start", &T::time_start), Field("time_end", &T::time_end),
                           Field("message", &T::message));
  }
};

}  // namespace game
