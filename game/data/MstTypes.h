#pragma once

// Enumerations stored in the master tables. Every value is stored as its
// integer; a value outside the listed ones is kept as read and means what the
// reading rule says for "any other value".
namespace game {

// Element of an attack, a familiar or an enemy.
enum class ElementType : int {
  None = 0,
  Sword = 1,
  Arrow = 2,
  Fire = 3,
  Water = 4,
  Thunder = 5,
  Ground = 6,
  Plant = 7,
  Ice = 8
};

// Species of a familiar or an enemy.
enum class SpeciesType : int {
  None = 0,
  Animal = 1,
  Therianthropy = 2,
  Wizard = 3,
  Scale = 4,
  Wing = 5,
  Ghost = 6,
  Metal = 7,
  Insect = 8,
  Hard = 9,
  Soft = 10,
  Dragon = 11
};

// ---- Familiars, levels and magic ----

// Which of the familiar's four material items one level step takes.
enum class LvupMaterialType : int { None = 0, Normal = 1, SelfType = 2, Normal2 = 3, SelfType2 = 4 };

// The summoner parameter a level row belongs to.
enum class SummonerLvType : int {
  None = 0,
  BattleCardHold = 1,
  TsukaimaLvCap = 2,
  ShieldCoolTimeCut = 3,
  MagicCoolTimeCut = 4,
  ArrowUsablleTime = 5
};

enum class BasicMagicType : int { None = 0, Sword = 1, Arrow = 2, Shield = 3 };
enum class SkillCategory : int { None = 0, Skill = 1, Magic = 2 };
enum class DirectionType : int { None = 0, MessageOnly = 1, Cutin = 2 };

// Extra condition of a home-familiar line.
enum class TsukaimaTalkLotType : int {
  None = 0,
  Tutorial = 1,
  PlayWorld = 2,
  ClearArea = 3,
  TsukaimaJoin = 4,
  Friendly = 5
};

// ---- Battle, enemies and attacks ----

enum class PassType : int { None = 0, Walk = 1, Fly = 2, Swim = 3 };

// A NormalBoss row shows the boss warning, an ExtraBoss1 row the second warning.
enum class BossType : int {
  None = 0,
  NormalBoss = 1,
  NoWarning = 2,
  ExtraBoss1 = 3,
  Diana1 = 4,
  Diana2 = 5,
  Diana3 = 6
};

enum class BattleEnemyCreateCondition : int { None = 0, AllDefeat = 1 };

enum class AttackType : int {
  None = 0,
  Attack = 1,
  RecoverHP = 2,
  RecoverSP = 3,
  RecoverArrow = 4,
  RecoverMagic = 5,
  RecoverBadStatus = 6,
  RecoverALL = 7,
  BuffOnly = 8,
  DebuffOnly = 9,
  StatusOnly = 10,
  Shield = 11
};

enum class ExtraOptionType : int {
  None = 0,
  Friendry = 1,
  DamageRevenge = 2,
  HPDrain = 3,
  RatioNowHP = 4,
  RatioMaxHP = 5,
  ConstHP = 6,
  ShieldBreak = 7
};

enum class BulletAffiliation : int { None = 0, Player = 1, Enemy = 2 };
enum class AttackMethod : int {
  None = 0,
  Sword = 1,
  Arrow = 2,
  TsukaimaMagic = 3,
  TsukaimaSkill = 4,
  BattleItem = 5
};

enum class BuffType : int { None = 0, Buff = 1, Debuff = 2 };
enum class BuffCalcType : int { None = 0, Add = 1, Multiply = 2 };
enum class BuffParamType : int {
  None = 0,
  MaxHPValue = 1,
  MaxSPValue = 2,
  PhAttackValue = 3,
  MgAttackValue = 4,
  PhDefenseValue = 5,
  MgDefenseValue = 6,
  Speed = 7,
  AntiPoison = 8,
  AntiParalyze = 9,
  Find = 10,
  TypeNone = 11,
  TypeSword = 12,
  TypeArrow = 13,
  TypeFire = 14,
  TypeWater = 15,
  TypeThunder = 16,
  TypeGround = 17,
  TypePlant = 18,
  TypeIce = 19,
  MagicCoolTime = 20,
  ShieldCoolTime = 21,
  VitalLevel = 22,
  AttackLevel = 23,
  DefenseLevel = 24,
  ArrowChargeTime = 25
};

enum class EnemyActionCondition : int {
  None = 0,
  HPPersent = 1,
  SPPersent = 2,
  Lv = 3,
  LotCount = 4,
  MoveCount = 5,
  PrevGroupIDSelected = 6,
  Custom = 7,
  Custom2 = 8
};
enum class EnemyActionFomula : int {
  None = 0,
  Equal = 1,
  NotEqual = 2,
  Greater = 3,
  GreaterOrEqual = 4,
  Less = 5,
  LessOrEqual = 6
};
enum class EnemyActionMultiCondition : int { None = 0, And = 1, Or = 2 };

enum class BattleItemType : int { None = 0, Recover = 1, Attack = 2, Equip = 3, Skill = 4 };

// ---- Quests, items, shop and talk ----

enum class QuestType : int { None = 0, Normal = 1, Limited = 2, Challenge = 3, Tutorial = 4, Dungeon = 5 };
enum class QuestWindowBannerType : int { None = 0, Hard = 1, Dungeon = 2 };

// The first medal goal of an area (tested only on a win).
enum class BattleDefenseType : int {
  None = 0,
  Win = 1,
  NoContinue = 2,
  NoUseItem = 3,
  NoUseShield = 4,
  NoUseItemRecover = 5
};
enum class TutorialType : int {
  None = 0,
  TutorialSword = 1,
  TutorialArrow = 2,
  TutorialMagic = 3,
  TutorialShield = 4,
  TutorialBoss = 5
};
enum class WeatherType : int { None = 0, Rain = 1, Hot = 2, Dark = 3 };

enum class ItemType : int {
  None = 0,
  Jewel = 1,
  Coin = 2,
  Continue = 3,
  Exp = 4,
  Strength = 5,
  BattleItem = 6,
  Tsukaima = 7,
  WorldKey = 8,
  Sword = 9,
  Arrow = 10,
  Shield = 11,
  Magic = 12
};

enum class ShopCategory : int { None = 0, Normal = 1, Special = 3 };
enum class ShopTab : int { None = 0, BattleItem = 1, LvUpMaterial = 2, Magic = 3, Tsukaima = 4, Other = 5 };
enum class ShopSellCondition : int {
  None = 0,
  TsukaimaMaxLv = 1,
  ClearArea = 2,
  WorldUnlocked = 3,
  HaveTsukaima = 4
};
enum class PlatformType : int { None = 0, IOS = 1, Android = 2 };

enum class ShopTalkTiming : int { None = 0, Start = 1, Buy = 2, End = 3, FreeTalk = 4, Shopping = 5 };
enum class ShopTalkLotType : int { None = 0, PlayWorld = 1, ClearArea = 2, ItemLineupUpdate = 3 };
enum class ShopFacialType : int {
  None = 0,
  Normal = 1,
  Smile = 2,
  Sweat = 3,
  Thinking = 4,
  Serious = 5,
  Affection = 6,
  Shy = 7
};

// Where a story talk group plays.
enum class EventTalkPlace : int { None = 0, Tutorial = 1, Home = 2, Shop = 3 };
enum class EventTalkCondition : int {
  None = 0,
  TsukaimaMaxLv = 1,
  ClearArea = 2,
  WorldUnlocked = 3,
  HaveTsukaima = 4
};
enum class EventTalkMultiCondition : int { None = 0, And = 1, Or = 2 };

// The talk command set shared by story and battle talk.
enum class EventTalkCommand : int {
  None = 0,
  RecordChara = 1,
  SetBG = 2,
  SetPos = 3,
  MovePos = 4,
  SetAlpha = 5,
  FadeAlpha = 6,
  Shake = 7,
  Jump = 8,
  Talk = 9,
  ShakeCamera = 10,
  DispPrefab = 11,
  FadeScreen = 12,
  Wait = 13,
  BGM = 14,
  SE = 15
};

enum class BattleTalkTiming : int { None = 0, BeforeBattle = 1, AfterBattle = 2, Custom = 3 };

}  // namespace game
