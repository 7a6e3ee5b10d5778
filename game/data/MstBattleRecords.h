#pragma once
#include <string>
#include <string_view>
#include <tuple>

#include "engine/reflect/Fields.h"
#include "game/data/MstTypes.h"

// Master records that drive battles: element and species multipliers,
// enemies, wave tables, drops, child enemies, attacks, buffs, the enemies'
// action lottery, battle items, the battle tutorial and the special-enemy
// lottery. Every member keeps its stored key name; fields are in stored order.
// Times called steps are fixed steps (60 per second); seconds are multiplied
// by 60 where the game counts them.
namespace game {

// Damage multipliers on a defender of one element, one column per attack
// element. The columns are stored in this order (ice before plant before
// water), which is not the order of the ElementType values.
struct MstTypeDamage {
  static constexpr std::string_view kTable = "MstTypeDamage";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  std::string name;
  ElementType elementType = ElementType::None;
  float sword = 0;
  float arrow = 0;
  float fire = 0;
  float ice = 0;
  float plant = 0;
  float water = 0;
  float thunder = 0;
  float ground = 0;
  ElementType Key() const { return elementType; }
  static auto Fields() {
    using T = MstTypeDamage;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("name", &T::name),
                           Field("elementType", &T::elementType), Field("sword", &T::sword),
                           Field("arrow", &T::arrow), Field("fire", &T::fire), Field("ice", &T::ice),
                           Field("plant", &T::plant), Field("water", &T::water),
                           Field("thunder", &T::thunder), Field("ground", &T::ground));
  }
};

// Damage multipliers on a defender of one species, same columns.
struct MstSpeciesDamage {
  static constexpr std::string_view kTable = "MstSpeciesDamage";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  std::string name;
  // Stored as "typename", which is a reserved word in C++.
  SpeciesType type_name = SpeciesType::None;
  float sword = 0;
  float arrow = 0;
  float fire = 0;
  float ice = 0;
  float plant = 0;
  float water = 0;
  float thunder = 0;
  float ground = 0;
  SpeciesType Key() const { return type_name; }
  static auto Fields() {
    using T = MstSpeciesDamage;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("name", &T::name), Field("typename", &T::type_name),
                           Field("sword", &T::sword), Field("arrow", &T::arrow), Field("fire", &T::fire),
                           Field("ice", &T::ice), Field("plant", &T::plant), Field("water", &T::water),
                           Field("thunder", &T::thunder), Field("ground", &T::ground));
  }
};

// One enemy kind. Ids of 990000 and above are left out of the monster dictionary.
struct MstEnemy {
  static constexpr std::string_view kTable = "MstEnemy";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;  // names the battle display object (six digits) and the icon (eight)
  std::string name;
  float defHigh = 0;      // height of the body above the ground, world units
  bool isObject = false;  // a map object: not a living enemy for the wave and win tests
  int hplv0 = 0;
  int hplvmax = 0;
  int splv0 = 0;  // 0: the enemy cannot be stunned
  int splvmax = 0;
  int patk0 = 0;
  int patkmax = 0;
  int matk0 = 0;
  int matkmax = 0;
  int pdef0 = 0;
  int pdefmax = 0;
  int mdef0 = 0;
  int mdefmax = 0;
  int exp0 = 0;
  int explvmax = 0;
  int jewel0 = 0;
  int jewellvmax = 0;
  ElementType type1 = ElementType::None;
  ElementType type2 = ElementType::None;
  SpeciesType species1 = SpeciesType::None;
  SpeciesType species2 = SpeciesType::None;
  float movespeed = 0;  // world units per step
  PassType passtype = PassType::None;
  int find = 0;            // percent
  int findup = 0;          // percent added per missed draw, up to 100
  int attackdistance = 0;  // tiles
  int attackcount = 0;
  int backframe = 0;  // steps
  float poisonTolerance = 0;
  float paralyzeTolerance = 0;
  int shadowtype = 0;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstEnemy;
    using engine::Field;
    return std::make_tuple(
        Field("id", &T::id), Field("mst_id", &T::mst_id), Field("name", &T::name),
        Field("defHigh", &T::defHigh), Field("isObject", &T::isObject), Field("hplv0", &T::hplv0),
        Field("hplvmax", &T::hplvmax), Field("splv0", &T::splv0), Field("splvmax", &T::splvmax),
        Field("patk0", &T::patk0), Field("patkmax", &T::patkmax), Field("matk0", &T::matk0),
        Field("matkmax", &T::matkmax), Field("pdef0", &T::pdef0), Field("pdefmax", &T::pdefmax),
        Field("mdef0", &T::mdef0), Field("mdefmax", &T::mdefmax), Field("exp0", &T::exp0),
        Field("explvmax", &T::explvmax), Field("jewel0", &T::jewel0), Field("jewellvmax", &T::jewellvmax),
        Field("type1", &T::type1), Field("type2", &T::type2), Field("species1", &T::species1),
        Field("species2", &T::species2), Field("movespeed", &T::movespeed), Field("passtype", &T::passtype),
        Field("find", &T::find), Field("findup", &T::findup), Field("attackdistance", &T::attackdistance),
        Field("attackcount", &T::attackcount), Field("backframe", &T::backframe),
        Field("poisonTolerance", &T::poisonTolerance), Field("paralyzeTolerance", &T::paralyzeTolerance),
        Field("shadowtype", &T::shadowtype));
  }
};

// One row of a wave table; the rows with an area's id form its waves.
struct MstBattleEnemyTable {
  static constexpr std::string_view kTable = "MstBattleEnemyTable";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  int area_id = 0;
  float timing = 0;  // seconds after the wave clock starts
  int enemy_id = 0;
  BossType bosstype = BossType::None;
  int lv_vital = 0;
  int lv_atk = 0;
  int lv_def = 0;
  int create_length = 0;  // enemies the row's portal creates
  float interval = 0;     // seconds between two creations
  int pos_x = 0;          // tile column from the map's centre
  int pos_y = 0;          // tile row from the map's centre
  int bgm = 0;            // music the created enemy switches to; 0 none
  BattleEnemyCreateCondition condition = BattleEnemyCreateCondition::None;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstBattleEnemyTable;
    using engine::Field;
    return std::make_tuple(
        Field("id", &T::id), Field("mst_id", &T::mst_id), Field("area_id", &T::area_id),
        Field("timing", &T::timing), Field("enemy_id", &T::enemy_id), Field("bosstype", &T::bosstype),
        Field("lv_vital", &T::lv_vital), Field("lv_atk", &T::lv_atk), Field("lv_def", &T::lv_def),
        Field("create_length", &T::create_length), Field("interval", &T::interval), Field("pos_x", &T::pos_x),
        Field("pos_y", &T::pos_y), Field("bgm", &T::bgm), Field("condition", &T::condition));
  }
};

// One item drop of an enemy within a band of total levels.
struct MstEnemyItemDrop {
  static constexpr std::string_view kTable = "MstEnemyItemDrop";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  std::string name;
  int enemyMstId = 0;
  int lvmin = 0;
  int lvmax = 0;
  int dropItemId = 0;
  float dropRate = 0;  // percent, 0 to 100
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstEnemyItemDrop;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("name", &T::name),
                           Field("enemyMstId", &T::enemyMstId), Field("lvmin", &T::lvmin),
                           Field("lvmax", &T::lvmax), Field("dropItemId", &T::dropItemId),
                           Field("dropRate", &T::dropRate));
  }
};

// An enemy that another enemy releases.
struct MstEnemyChild {
  static constexpr std::string_view kTable = "MstEnemyChild";
  static constexpr bool kLogsRepeatedKey = false;
  int id = 0;
  int mst_id = 0;
  int parent_id = 0;
  int child_id = 0;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstEnemyChild;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id),
                           Field("parent_id", &T::parent_id), Field("child_id", &T::child_id));
  }
};

// Every attack, heal, buff carrier and shield that moves on the field as a bullet.
struct MstAttack {
  static constexpr std::string_view kTable = "MstAttack";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;  // also names the bullet's display object (six digits)
  std::string name;
  BulletAffiliation affiliation = BulletAffiliation::None;  // carried in the data only
  AttackMethod attackmethod = AttackMethod::None;           // carried in the data only
  AttackType attacktype = AttackType::None;
  int phatk = 0;
  int mgatk = 0;
  int phstun = 0;  // physical stun power
  int mgstun = 0;  // magic stun power
  int lowest = 0;  // least result of a hit
  SpeciesType sptype = SpeciesType::None;
  float spvalue = 0;
  int buf_group_id = 0;  // MstBuffDebuff.group_id applied on a hit; 0 none
  float poison = 0;      // chance 0 to 1
  float paralyze = 0;    // chance 0 to 1
  float lost = 0;        // chance 0 to 1 that a hit enemy loses the familiar
  bool ignorephatk = false;
  bool ignoremgatk = false;
  bool ignorephdef = false;
  bool ignoremgdef = false;
  bool force_knockdown = false;  // carried in the data only
  bool forcestun = false;
  ElementType type = ElementType::None;
  ExtraOptionType extype = ExtraOptionType::None;
  float exval = 0;
  bool targetSelf = false;
  bool targetTsukaima = false;
  bool targetEnemy = false;
  bool targetBullet = false;                      // carried in the data only
  bool targetObj = false;                         // carried in the data only
  ElementType targetType = ElementType::None;     // None: any
  SpeciesType targetSpecies = SpeciesType::None;  // None: any
  int targetMstId = 0;                            // 0 or less: any
  int activeFrame = 0;                            // the bullet hits while its step count is at most this
  int residualFrame = 0;                          // steps before the bullet ends
  float randomRatio = 0;                          // width of the damage spread
  float decayPerHit = 0;                          // damage ratio lost per target passed through
  int hitInterval = 0;                            // steps before the same target can be hit again
  int shadowtype = 0;                             // negative: none
  float stunRate = 0;                             // damage multiplier against a stunned target
  int pierce = 0;                                 // targets hit before the bullet ends
  int destructJewel = 0;                          // jewels left where it ends after its author died
  bool effectOnSelf = false;
  float radius = 0;  // 0: the bullet never hits
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstAttack;
    using engine::Field;
    return std::make_tuple(
        Field("id", &T::id), Field("mst_id", &T::mst_id), Field("name", &T::name),
        Field("affiliation", &T::affiliation), Field("attackmethod", &T::attackmethod),
        Field("attacktype", &T::attacktype), Field("phatk", &T::phatk), Field("mgatk", &T::mgatk),
        Field("phstun", &T::phstun), Field("mgstun", &T::mgstun), Field("lowest", &T::lowest),
        Field("sptype", &T::sptype), Field("spvalue", &T::spvalue), Field("buf_group_id", &T::buf_group_id),
        Field("poison", &T::poison), Field("paralyze", &T::paralyze), Field("lost", &T::lost),
        Field("ignorephatk", &T::ignorephatk), Field("ignoremgatk", &T::ignoremgatk),
        Field("ignorephdef", &T::ignorephdef), Field("ignoremgdef", &T::ignoremgdef),
        Field("force_knockdown", &T::force_knockdown), Field("forcestun", &T::forcestun),
        Field("type", &T::type), Field("extype", &T::extype), Field("exval", &T::exval),
        Field("targetSelf", &T::targetSelf), Field("targetTsukaima", &T::targetTsukaima),
        Field("targetEnemy", &T::targetEnemy), Field("targetBullet", &T::targetBullet),
        Field("targetObj", &T::targetObj), Field("targetType", &T::targetType),
        Field("targetSpecies", &T::targetSpecies), Field("targetMstId", &T::targetMstId),
        Field("activeFrame", &T::activeFrame), Field("residualFrame", &T::residualFrame),
        Field("randomRatio", &T::randomRatio), Field("decayPerHit", &T::decayPerHit),
        Field("hitInterval", &T::hitInterval), Field("shadowtype", &T::shadowtype),
        Field("stunRate", &T::stunRate), Field("pierce", &T::pierce),
        Field("destructJewel", &T::destructJewel), Field("effectOnSelf", &T::effectOnSelf),
        Field("radius", &T::radius));
  }
};

// One buff or debuff row; an attack's buf_group_id applies every row of the group.
struct MstBuffDebuff {
  static constexpr std::string_view kTable = "MstBuffDebuff";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  int group_id = 0;
  std::string name;
  BuffType type = BuffType::None;
  BuffCalcType calcType = BuffCalcType::None;
  BuffParamType paramType = BuffParamType::None;
  float efficient = 0;    // the value added or multiplied
  int bullet_mst_id = 0;  // MstAttack created at the holder every bullet_interval steps; 0 none
  int bullet_interval = 0;
  int activeFrame = 0;  // steps; negative: for the rest of the battle
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstBuffDebuff;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("group_id", &T::group_id),
                           Field("name", &T::name), Field("type", &T::type), Field("calcType", &T::calcType),
                           Field("paramType", &T::paramType), Field("efficient", &T::efficient),
                           Field("bullet_mst_id", &T::bullet_mst_id),
                           Field("bullet_interval", &T::bullet_interval),
                           Field("activeFrame", &T::activeFrame));
  }
};

// An action group of an enemy's action lottery.
struct MstEnemyActionLot {
  static constexpr std::string_view kTable = "MstEnemyActionLot";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  std::string name;
  int enemyMstId = 0;
  int lotLvMin = 0;
  int lotLvMax = 0;
  EnemyActionCondition conditionA = EnemyActionCondition::None;
  EnemyActionFomula formulaA = EnemyActionFomula::None;
  int valueA = 0;
  EnemyActionMultiCondition conditionAB = EnemyActionMultiCondition::None;
  EnemyActionCondition conditionB = EnemyActionCondition::None;
  EnemyActionFomula formulaB = EnemyActionFomula::None;
  int valueB = 0;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstEnemyActionLot;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("name", &T::name),
                           Field("enemyMstId", &T::enemyMstId), Field("lotLvMin", &T::lotLvMin),
                           Field("lotLvMax", &T::lotLvMax), Field("conditionA", &T::conditionA),
                           Field("formulaA", &T::formulaA), Field("valueA", &T::valueA),
                           Field("conditionAB", &T::conditionAB), Field("conditionB", &T::conditionB),
                           Field("formulaB", &T::formulaB), Field("valueB", &T::valueB));
  }
};

// One action of a group, drawn by weight.
struct MstEnemyAction {
  static constexpr std::string_view kTable = "MstEnemyAction";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  int actionNo = 0;  // the enemy kind maps it to one of its own actions
  std::string name;
  int groupID = 0;  // MstEnemyActionLot.mst_id
  int lotRate = 0;  // weight in percent (drawn out of 10000 after × 100)
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstEnemyAction;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("actionNo", &T::actionNo),
                           Field("name", &T::name), Field("groupID", &T::groupID),
                           Field("lotRate", &T::lotRate));
  }
};

// A battle item ("card").
struct MstBattleItem {
  static constexpr std::string_view kTable = "MstBattleItem";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;  // a Skill item's id is also its MstTsukaimaSkillParam key
  BattleItemType type = BattleItemType::None;
  int bullet_id = 0;  // MstAttack created by a use
  int item_id = 0;    // the inventory item that stands for it
  int buff_id = 0;    // MstBuffDebuff applied while equipped; 0 none
  int take_amount = 0;
  float cool_time = 0;   // seconds
  int use_tsukaima = 0;  // the only familiar that may use it; 0 or less: any
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstBattleItem;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("type", &T::type),
                           Field("bullet_id", &T::bullet_id), Field("item_id", &T::item_id),
                           Field("buff_id", &T::buff_id), Field("take_amount", &T::take_amount),
                           Field("cool_time", &T::cool_time), Field("use_tsukaima", &T::use_tsukaima));
  }
};

// A page of the battle tutorial window, shown in ascending mst_id order.
struct MstBattleTutorial {
  static constexpr std::string_view kTable = "MstBattleTutorial";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int mst_id = 0;
  int wave = 0;
  int disp_frame = 0;      // steps; 0 or less: wait for the wave instead
  bool sword_ban = false;  // the five bans are carried in the data only
  bool arrow_ban = false;
  bool magic_ban = false;
  bool shield_ban = false;
  bool item_ban = false;
  std::string title;
  std::string message;
  int Key() const { return mst_id; }
  static auto Fields() {
    using T = MstBattleTutorial;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("mst_id", &T::mst_id), Field("wave", &T::wave),
                           Field("disp_frame", &T::disp_frame), Field("sword_ban", &T::sword_ban),
                           Field("arrow_ban", &T::arrow_ban), Field("magic_ban", &T::magic_ban),
                           Field("shield_ban", &T::shield_ban), Field("item_ban", &T::item_ban),
                           Field("title", &T::title), Field("message", &T::message));
  }
};

// A row of the special-enemy lottery, tried in table order.
struct MstSpEnemyLot {
  static constexpr std::string_view kTable = "MstSpEnemyLot";
  static constexpr bool kLogsRepeatedKey = true;
  int id = 0;
  int enemyId = 0;
  float lotrate = 0;  // percent per draw
  int min = 0;        // lottery value needed at the lowest player level
  int max = 0;        // lottery value needed at the highest player level
  int Key() const { return id; }
  static auto Fields() {
    using T = MstSpEnemyLot;
    using engine::Field;
    return std::make_tuple(Field("id", &T::id), Field("enemyId", &T::enemyId), Field("lotrate", &T::lotrate),
                           Field("min", &T::min), Field("max", &T::max));
  }
};

}  // namespace game
