#pragma once
#include <vector>

#include "game/data/MstBattleRecords.h"
#include "game/data/MstFamiliarRecords.h"
#include "game/data/MstTypes.h"
#include "game/data/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

// A familiar's six stats from its three levels, the level-up charged in
// materials and experience orbs, familiars gained from their items, and the
// damage preview of the equipment screen. Works on the World's save and the
// master tables; static, keeps no state, never saves.
class TsukaimaManager {
 public:
  static const MstTsukaima* GetData(engine::World& world, int id);
  static bool IsHaveTsukaima(engine::World& world, int id);
  // The owned familiar with the id, or null.
  static UserTsukaima* GetUserTsukaima(engine::World& world, int id);

  // hit points: MstTsukaimaHP[hprank] by level_vital
  static int GetMaxHP(engine::World& world, const UserTsukaima* tsukaima);
  // shield points: MstTsukaimaSHP[gprank] by level_defense
  static int GetMaxSP(engine::World& world, const UserTsukaima* tsukaima);
  // physical and magic attack: MstAtkTable[patkrank] / [matkrank] by level_attack
  static int GetMaxPAtk(engine::World& world, const UserTsukaima* tsukaima);
  static int GetMaxMAtk(engine::World& world, const UserTsukaima* tsukaima);
  // physical and magic defence: MstDefTable[pdefrank] / [mdefrank] by level_defense
  static float GetMaxPDef(engine::World& world, const UserTsukaima* tsukaima);
  static float GetMaxMDef(engine::World& world, const UserTsukaima* tsukaima);

  // The familiar's material item of the kind; 0 for None, another value or no row.
  static int GetMaterialItem(engine::World& world, int tsukaima_id, LvupMaterialType type);

  // Pays the level steps of one stat from level_start up to level_end, all
  // or nothing: every step's material and orbs are checked before anything
  // is taken. A target not above the start costs nothing.
  static bool LevelUpCore(engine::World& world, const MstTsukaima& tsukaima, int level_start, int level_end);
  // Raises the owned familiar to the three target levels, all or nothing:
  // when any step of any stat cannot be paid (a row missing or too few items
  // held), nothing is taken, no level changes and false is returned.
  // Otherwise every step is paid (each step's material before its orbs, the
  // vitality steps first, then attack, then defence), the three levels and
  // their sum are stored (a target below the current level too) and the
  // level-up event is sent. Does not save.
  static bool LevelUp(engine::World& world, int tsukaima_id, int level_vital, int level_attack,
                      int level_defense);

  // The highest `level` among the owned familiars, 0 when none is owned.
  static int GetHighestTotalLv(engine::World& world);
  // The first familiar whose original_item_id is the item, 0 when none.
  static int GetTsukaimaItemTsukaimaID(engine::World& world, int item_id);
  // Gives the familiar of the item (TsukaimaData::AddTsukaima) and sends
  // "get_tsukaima" and its level-up event, also when it was owned already.
  static void GetTsukaimaFromItem(engine::World& world, int item_id);

  // The buff rows of the loadout's battle items, slots first to third.
  static std::vector<const MstBuffDebuff*> CreateBuffDebuffList(engine::World& world,
                                                                const PlayerEquipment* equipment);
  // base + every Add row of the type, held at 0 or more, times every Multiply row.
  static float GetBufValue(float base_value, BuffParamType type,
                           const std::vector<const MstBuffDebuff*>& list);
  static int GetPhAttack(int patk, const std::vector<const MstBuffDebuff*>& list);
  static int GetMgAttack(int matk, const std::vector<const MstBuffDebuff*>& list);
  // The damage figure of a sword, arrow or shield attack on the equipment screen.
  static int GetPredictedDamage(engine::World& world, int tsukaima_id, const MstAttack* attack,
                                const PlayerEquipment* equipment);

 private:
  struct Payment {
    int item_id;
    int amount;
  };
  // The payments of one stat's steps in order, or false when a row is missing.
  static bool CollectPayments(engine::World& world, const MstTsukaima& tsukaima, int level_start,
                              int level_end, std::vector<Payment>& out);
  // Whether the inventory covers every payment in order, as SubItem would take them.
  static bool CanPay(engine::World& world, const std::vector<Payment>& payments);
  static void Pay(engine::World& world, const std::vector<Payment>& payments);
};

}  // namespace game
